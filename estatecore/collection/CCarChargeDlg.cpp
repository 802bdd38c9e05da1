/*
 * Turns the car spaces charged to a room into fee sources for the property-fee page. LoadSources
 * must run first: it fills m_sources and m_ownerId, and the paid-month lookup needs the owner as
 * well as a source's key, while the fee comes from the source's price and basis and the room's
 * areas. Collected then marks a month as a car-space fee, with the space as its pid.
 */
#include "estatecore/collection/CCarChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "platform/rowgate/RowGate.h"

void CCarChargeDlg::LoadSources()
{
    CString sql;
    sql.Format("select u.chargetype from usercharge u, carchargeitem c where u.roomid = '%s'\t\tand u.style = '车位费' "
               "and convert(float, c.unprice) > 0 and c.carid = u.chargetype",
               DoubleQuotes(m_room));
    CAdoRows spaces;
    CAdoUtil::ReadRows(sql, spaces);
    sql.Format("select ownerid from room where num = '%s'", DoubleQuotes(m_room));
    m_ownerId = CAdoUtil::ExecuteString(sql);
    const CString waitDays = CAdoUtil::ExecuteString("select days from warnset where id = '0' and name = '车位费'");
    for (const auto& space : spaces) {
        sql.Format("SELECT  c.unprice, c.name, c.unit, c.latefee, c.cdays, c.bday, c.eday, u.bdate\t\tFROM "
                   "carchargeitem as c, usercharge as u WHERE c.carid = '%s' \t\tand c.carid = u.chargetype and "
                   "u.roomid = '%s'",
                   DoubleQuotes(space[0]), DoubleQuotes(m_room));
        CAdoRows settings;
        CAdoUtil::ReadRows(sql, settings);
        // A space whose settings can't be read, or that has no price, is passed over.
        if (settings.empty() || settings[0][0].IsEmpty())
            continue;
        const auto& item = settings[0];
        FeeSource source;
        source.key = space[0];
        source.unitPrice = item[0];
        source.name = item[1];
        source.basis = item[2];
        source.lateFee = item[3];
        source.startDate = item[7];
        CString startDay = source.startDate;
        // Keeps the text after the last dash, so 2024-03-15 gives 15; without a dash the whole
        // text stays, as ReverseFind returns -1.
        startDay = startDay.Mid(startDay.ReverseFind('-') + 1);
        source.lateFeeDay = MonthlyLateFeeDay(item[4], item[5], item[6], waitDays, LeadingNumber(startDay));
        m_sources.push_back(source);
    }
    // Both areas must be known, whatever basis a space is charged by; otherwise the page offers no
    // car space at all.
    m_canAdd = !m_sources.empty() && m_buildArea != 0 && m_innerArea != 0;
    if (!m_canAdd)
        m_sources.clear();
}

double CCarChargeDlg::Fee(const FeeSource& source, double discount) const
{
    return CarMonthFee(source.unitPrice, discount, source.basis, m_buildArea, m_innerArea);
}

std::set<int> CCarChargeDlg::PaidMonths(const FeeSource& source, int year) const
{
    return PaidCarSpaceMonths(m_room, m_ownerId, source.key, year);
}

PageRows<CollectedMonth>& CCarChargeDlg::MonthsIn(DeskCollection& collection) const
{
    return collection.carMonths;
}

CollectedMonth CCarChargeDlg::Collected(int row, const FeeSource& source) const
{
    CollectedMonth month = CPropertyFeeDlg::Collected(row, source);
    month.pid = source.key;
    month.name = "车位费";
    month.amount = "1";
    return month;
}

/*
 * Stores a run of bills and hands back the query that reads them for printing. WriteBillRows opens
 * a transaction, gathers sections into bills and gives each to BillWriter, which writes the item
 * rows, then the head rows, and counts the running number on. The new running number is saved in
 * the same transaction, so bills and number are committed together. A number that cannot be used
 * ends the run before Commit.
 */
#include "estatecore/bills/BillWriting.h"

#include "basekit/CStringHelper.h"
#include "estatecore/bills/BillMerge.h"
#include "estatecore/core/BillNumber.h"
#include "platform/rowgate/RowGate.h"

#include <map>

namespace {

// Both sides are upper-cased, here and where LoadPrintSettings fills the map, so the case of a
// stored name does not matter. A missing name gives an empty text.
CString ConfigValue(const std::map<CString, CString>& values, const char* key)
{
    const auto found = values.find(CString(key).MakeUpper());
    return found == values.end() ? CString() : found->second;
}

// WriteHead stores this code and the query of WriteBillRows filters by it, so both must take it
// from here.
CString BillType(int mode)
{
    return mode == kDunningMode ? "1" : mode == kRefundMode ? "2" : "0";
}

// Dunning notes would fall through to the charge tables, but WriteLine does not ask for them.
CString QueueTable(int mode, int nonBusiness)
{
    if (mode == kRefundMode)
        return nonBusiness ? "zvpa_pm_nbbackcharge" : "zvpa_pm_sendbackcharge";
    return nonBusiness ? "zvpa_pm_nbcharge" : "zvpa_pm_charge";
}

// Looks the text up both as a fee name and as a fee type. The last select finds no table row: it
// yields 车位费 only when that is the name asked for. A name that none of the three knows counts as
// 装修费.
CString FeeCategory(const CString& feeName, int nonBusiness)
{
    if (nonBusiness)
        return "营业外费用";
    const CString name = DoubleQuotes(feeName);
    CString sql;
    sql.Format("select  chargetype from chargeitem where name = '%s' or chargetype = '%s' \tunion all select type "
               "from waterchargeitem where chargename = '%s' or type = '%s' \tunion all select '车位费' where '%s' = "
               "'车位费'",
               name, name, name, name, name);
    const CString category = CAdoUtil::ExecuteString(sql);
    return category.IsEmpty() ? CString("装修费") : category;
}

CString PaidMoney(const CString& room, const CString& time)
{
    CString sql;
    sql.Format("select fmoney from [statistics] where roomid = '%s' and \t\t\t\t\tchargetime = '%s'",
               DoubleQuotes(room), DoubleQuotes(time));
    return CAdoUtil::ExecuteString(sql);
}

CString OperatorId(const CString& userName)
{
    CString sql;
    sql.Format("select id from operatorpopedom where username = '%s'", DoubleQuotes(userName));
    return CAdoUtil::ExecuteString(sql);
}

void WriteLine(const BillRun& run, const CString& billId, const BillLine& line)
{
    const auto& c = line.cells;
    if (run.mode != kDunningMode) {
        CString queue;
        queue.Format("insert into updateinfo(id,fn,va,tb,state,ids) values(replace(newid(),'-',''),\t\t\t\t"
                     "'chargebillid', '%s','%s', 'update', '%s')",
                     DoubleQuotes(billId), QueueTable(run.mode, run.nonBusiness), DoubleQuotes(line.ids));
        CAdoUtil::ExecuteNonQuerySql(queue);
    }
    CString insert;
    // The cells do not follow the column order: unitprice takes cell 7 and amount cell 6. The
    // line's ids go into entityid, which ties the item to the charge rows it came from.
    insert.Format("insert into feebillitem(id, pid, name, unit, unitprice, amount,\t\t\t\tcharge, remark, entityid, "
                  "type) values ('%s', '%s', '%s', '%s', '%s', '%s', '%s',\t\t\t\t'%s', '%s', '%s')",
                  CMyHelper::CreateGUID(), DoubleQuotes(billId), DoubleQuotes(c[4]), DoubleQuotes(c[5]),
                  DoubleQuotes(c[7]), DoubleQuotes(c[6]), DoubleQuotes(c[8]), DoubleQuotes(c[9]),
                  DoubleQuotes(line.ids), DoubleQuotes(FeeCategory(c[4], run.nonBusiness)));
    CAdoUtil::ExecuteNonQuerySql(insert);
}

constexpr const char* kWrongNumbers =
    "打印设置中的单据起始号码或步长不正确，须为0到2147483647之间的整数。\n请在打印设置中重新设置后再打印。";
constexpr const char* kNumbersUsedUp =
    "单据号将超过2147483647，不能再打印编号的单据。\n请在打印设置中重新设置起始号码后再打印。";

struct BillHead {
    CString id;
    // Points into the caller's sections, which must stay in place until the head is written.
    const BillLine* last = nullptr;
    CString remark;
    CString paidTotal;
    CString billTotal;
};

// Call ReadNumbers before the first WriteBill, since number and step are 0 until then. Check
// Refusal after the last bill, and only then take NextNumber for the config row.
class BillWriter {
public:
    BillWriter(const BillRun& run, const PrintSettings& settings, const CString& groupId)
        : m_run(run), m_settings(settings), m_groupId(groupId), m_collectorId(run.collectorId),
          m_printerId(OperatorId(run.printerName))
    {
    }

    // Reads the running number as the account set holds it now, and the
    // step: "" when they can number the bills, else why not.
    CString ReadNumbers()
    {
        const CString stored = CAdoUtil::ExecuteString("select va from config where name = 'PRINTNUM'");
        // Bills without numbers only write the running number back in its width.
        m_number = LeadingNumber(stored);
        // Without numbering the step is not read, so a wrong step in the settings does not stop
        // such bills.
        if (!Numbered())
            return "";
        return ReadBillNumber(stored, m_number) && ReadBillNumber(m_settings.step, m_step) ? "" : kWrongNumbers;
    }

    void WriteHead(const BillHead& head)
    {
        // After one refusal no further head is written. Item rows may still follow, but
        // WriteBillRows then returns without Commit.
        if (!m_refusal.IsEmpty())
            return;
        CString billNumber;
        if (Numbered()) {
            // The running number after this bill must stay a number of the settings.
            if (m_number > kLastBillNumber - m_step) {
                m_refusal = kNumbersUsedUp;
                return;
            }
            // The bill takes the number before the step is added, so what remains in m_number is
            // the next one to use.
            billNumber = m_settings.prefix + NextNumber();
            m_number += m_step;
        }
        const auto& c = head.last->cells;
        CString insert;
        // fmoney takes the paid total and smoney the total of the bill's sections; smoney is the
        // one the print query selects.
        insert.Format("insert into feebill(id, pid, name, type, chargetime, roomid, groupid,\t\t\t\t\tbillnum, pstyle, "
                      "remark,model, fmoney, smoney, opid, popid, isnb) values('%s', '0', '%s', '%d', \t\t\t\t\t'%s', "
                      "'%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%d')",
                      DoubleQuotes(head.id), DoubleQuotes(c[2]), LeadingNumber(BillType(m_run.mode)),
                      DoubleQuotes(c[3]), DoubleQuotes(c[1]), DoubleQuotes(m_groupId), DoubleQuotes(billNumber),
                      DoubleQuotes(m_run.payment), DoubleQuotes(head.remark), DoubleQuotes(m_run.model),
                      DoubleQuotes(head.paidTotal), DoubleQuotes(head.billTotal), DoubleQuotes(m_collectorId),
                      DoubleQuotes(m_printerId), m_run.nonBusiness);
        CAdoUtil::ExecuteNonQuerySql(insert);
    }

    // The total covers all sections of the bill: 100 and 50.5 give 150.5 on every head. Otherwise
    // the two forms differ: a spreadsheet run writes one head after all sections, with the last
    // line's cells and the last remark, while other runs write a head per section. With no line at
    // all there is no head, and no number is used up.
    void WriteBill(const std::vector<const BillSection*>& bill)
    {
        long double sum = 0;
        for (const BillSection* section : bill)
            sum += CStringHelper::atold(section->subtotal);
        BillHead head;
        head.billTotal = CStringHelper::FormateFloat(sum, -1);
        head.id = CMyHelper::CreateGUID();
        for (const BillSection* section : bill) {
            for (const BillLine& line : section->lines) {
                // Items are written before their head and carry its id already, so the id may
                // change only after WriteHead.
                WriteLine(m_run, head.id, line);
                head.last = &line;
            }
            head.remark = section->remark;
            if (!m_run.spreadsheet && head.last)
                WriteSection(head);
        }
        if (m_run.spreadsheet && head.last)
            WriteSection(head);
    }

    CString NextNumber() const { return CStringHelper::FormateInt(m_number, LeadingNumber(m_settings.width)); }
    // Why the bills could not all be numbered; "" when they were.
    CString Refusal() const { return m_refusal; }

private:
    bool Numbered() const { return m_run.mode != kDunningMode && m_settings.numbered; }

    void WriteSection(BillHead& head)
    {
        // The amount recorded for this room and time wins; when there is none, the bill counts as
        // paid with its own total.
        const CString paid = PaidMoney(head.last->cells[1], head.last->cells[3]);
        head.paidTotal = paid.IsEmpty() ? head.billTotal : paid;
        WriteHead(head);
        // The next section's items need an id of their own, or they would hang on the head just
        // written.
        head.id = CMyHelper::CreateGUID();
    }

    // Both are references, so the run and the settings must outlive the writer.
    const BillRun& m_run;
    const PrintSettings& m_settings;
    CString m_groupId;
    int m_number = 0;
    int m_step = 0;
    CString m_refusal;
    CString m_collectorId;
    CString m_printerId;
};

}  // namespace

PrintSettings LoadPrintSettings()
{
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, va from config where name in('PNUM','PBBILL','PBFRM',\t\t'PRINTNUM', 'PDC', "
                       "'PBC') order by name",
                       rows);
    std::map<CString, CString> values;
    for (const auto& row : rows)
        values[CString(row[0]).MakeUpper()] = row[1];
    PrintSettings settings;
    settings.prefix = ConfigValue(values, "PNUM");
    settings.width = ConfigValue(values, "PBC");
    settings.step = ConfigValue(values, "PDC");
    // Only the exact text TRUE switches numbering or the frame on; a missing row or another
    // spelling leaves it off.
    settings.numbered = ConfigValue(values, "PBBILL") == "TRUE";
    settings.frame = ConfigValue(values, "PBFRM") == "TRUE";
    // This is the number as it stood at loading; WriteBillRows reads the stored one afresh before
    // it numbers anything.
    settings.number =
        CStringHelper::FormateInt(LeadingNumber(ConfigValue(values, "PRINTNUM")), LeadingNumber(settings.width));
    settings.company = CAdoUtil::ExecuteString("select va from config where name = 'PropName'");
    return settings;
}

Notice WriteBillRows(const BillRun& run, const std::vector<BillSection>& sections, const PrintSettings& settings,
                     WrittenBills& written)
{
    const CString groupId = CMyHelper::CreateGUID();
    // Opened before the running number is read, so that the read, the bills and the update of
    // PRINTNUM lie in one transaction.
    CTransactionGuard guard;
    BillWriter writer(run, settings, groupId);
    const CString wrongNumbers = writer.ReadNumbers();
    if (!wrongNumbers.IsEmpty())
        return WriteFailed("保存失败！", wrongNumbers);
    std::vector<const BillSection*> bill;
    for (const BillSection& section : sections) {
        bill.push_back(&section);
        if (section.endsBill) {
            writer.WriteBill(bill);
            bill.clear();
        }
    }
    // Sections after the last one marked endsBill still form a bill of their own.
    if (!bill.empty())
        writer.WriteBill(bill);
    if (!writer.Refusal().IsEmpty())
        return WriteFailed("保存失败！", writer.Refusal());
    CString update;
    update.Format("update config set va = '%s' where name = 'PRINTNUM'", DoubleQuotes(writer.NextNumber()));
    CAdoUtil::ExecuteNonQuerySql(update);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    // The caller's result is filled only after a successful Commit; every failure above leaves it
    // untouched.
    written.groupId = groupId;
    // PrintBills picks these columns by position, for example 6 for billnum and 11 for smoney, so
    // a column added in between would shift what it prints.
    written.query.Format("select f.roomid, f.name, f.chargetime, fi.remark, fi.name, fi.charge,\tf.billnum, fi.unit, "
                         "fi.unitprice, fi.amount, f.remark, f.smoney from feebill f, feebillitem fi \twhere fi.pid = "
                         "f.id and f.type = '%d' and f.groupid = '%s'",
                         LeadingNumber(BillType(run.mode)), DoubleQuotes(groupId));
    written.query += kBillOrder;
    return {};
}

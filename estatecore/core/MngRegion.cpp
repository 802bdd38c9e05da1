/*
 * Moves the management office's data between the config table, one row per value, and a
 * MngRegionData. A single table of keys and member pointers drives both loading and saving. Saving
 * compares each row with the value the form opened with, so the caller must keep the loaded data
 * unchanged beside the edited copy. The statements are handed to WriteRegisterRows together.
 */
#include "estatecore/core/MngRegion.h"

#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

namespace {

struct Field {
    const char* key;
    CString MngRegionData::*value;
};

// A key added here is saved at once, but is loaded only when the query in LoadMngRegion names it
// too.
const Field kRegionFields[] = {
    {"MRNum", &MngRegionData::number}, {"MRName", &MngRegionData::name},   {"Mgr", &MngRegionData::manager},
    {"MRTel", &MngRegionData::phone},  {"MRPlace", &MngRegionData::place}, {"MRRemark", &MngRegionData::remark},
};

}  // namespace

MngRegionData LoadMngRegion()
{
    MngRegionData data;
    CAdoRecordSet records;
    // A failed query gives the same empty data as a table without these rows.
    if (!CAdoUtil::ExecuteQuery("select name, va from config where name in "
                                "('MRNum', 'MRName', 'Mgr', 'MRTel', 'MRPlace', 'MRRemark') order by name",
                                records))
        return data;
    for (; !records.IsEOF(); records.MoveNext()) {
        const CString key = records.GetCollectStr(0);
        for (const Field& field : kRegionFields) {
            // Config names match in any letter case; a key without a row leaves its member empty.
            if (key.CompareNoCase(field.key) == 0)
                data.*field.value = records.GetCollectStr(1);
        }
    }
    records.CloseConnection();
    return data;
}

Notice SaveMngRegion(const MngRegionData& data, const MngRegionData& opened)
{
    if (data.number.IsEmpty())
        return {"管理处编号不能为空", NoticeIcon::Information};
    if (data.name.IsEmpty())
        return {"管理处名称不能为空", NoticeIcon::Information};

    const auto statements = [&] {
        std::vector<RegisterStatement> all;
        for (const Field& field : kRegionFields) {
            CString sql;
            // A null va counts as empty, so it matches a field that was opened empty. A value
            // changed since then matches no row.
            sql.Format("update config set va = '%s' where name = '%s' and isnull(va,'') = '%s'",
                       DoubleQuotes(data.*field.value), field.key, DoubleQuotes(opened.*field.value));
            all.push_back({sql, "管理处信息"});
        }
        // Carries no condition on the old value, unlike the six updates above.
        all.push_back({"update config set va = '0' where name = 'isup'", ""});
        // An MRID that has a value is left alone, so the office keeps its id through later saves.
        if (CAdoUtil::ExecuteString("select va from config where name = 'MRID'").IsEmpty()) {
            CString sql;
            sql.Format("insert into config (id, pid, name, va) values ('%s', '0', 'MRID', '%s')",
                       CMyHelper::CreateGUID(), CMyHelper::CreateGUID());
            all.push_back({sql, ""});
        }
        return all;
    };
    // The check passed first refuses nothing, as number and name were tested above.
    return WriteRegisterRows([] { return Notice(); }, statements, {"保存失败！", "保存"});
}

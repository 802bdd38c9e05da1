#include "estatecore/core/MngRegion.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

namespace {

struct Field {
    const char* key;
    CString MngRegionData::*value;
};

const Field kRegionFields[] = {
    {"MRNum", &MngRegionData::number}, {"MRName", &MngRegionData::name},   {"Mgr", &MngRegionData::manager},
    {"MRTel", &MngRegionData::phone},  {"MRPlace", &MngRegionData::place}, {"MRRemark", &MngRegionData::remark},
};

}  // namespace

MngRegionData LoadMngRegion()
{
    MngRegionData data;
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery("select name, va from config where name in "
                                "('MRNum', 'MRName', 'Mgr', 'MRTel', 'MRPlace', 'MRRemark') order by name",
                                records))
        return data;
    for (; !records.IsEOF(); records.MoveNext()) {
        const CString key = records.GetCollectStr(0);
        for (const Field& field : kRegionFields) {
            if (key.CompareNoCase(field.key) == 0)
                data.*field.value = records.GetCollectStr(1);
        }
    }
    records.CloseConnection();
    return data;
}

Notice SaveMngRegion(const MngRegionData& data)
{
    if (data.number.IsEmpty())
        return {"管理处编号不能为空", NoticeIcon::Information};
    if (data.name.IsEmpty())
        return {"管理处名称不能为空", NoticeIcon::Information};

    CTransactionGuard guard;
    CString batch;
    for (const Field& field : kRegionFields)
        batch.AppendFormat("update config set va = '%s' where name = '%s';", DoubleQuotes(data.*field.value),
                           field.key);
    batch += "update config set va = '0' where name = 'isup'";
    CAdoUtil::ExecuteNonQuerySql(batch);

    if (CAdoUtil::ExecuteString("select va from config where name = 'MRID'").IsEmpty()) {
        CString sql;
        sql.Format("insert into config (id, pid, name, va) values ('%s', '0', 'MRID', '%s')", CMyHelper::CreateGUID(),
                   CMyHelper::CreateGUID());
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

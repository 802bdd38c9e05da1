/*
 * Saves a vehicle by replacing its whole row. SaveVehicle hands WriteRegisterRows two callbacks
 * over the same form: PlateTaken supplies the refusal, Statements the delete and the insert.
 */
#include "estatecore/parking/VehicleWrites.h"

#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

// Index by index these pair with VehicleForm::values. The plate must stay first, because
// PlateTaken reads values.front().
const char* const kVehicleColumns[17] = {"BRANDNUMBER", "SUBJECTAREA",  "SORT",        "PARKINGNUMBER", "CARMASTER",
                                         "TELEPHONE",   "DRIVERNUMBER", "[CHARACTER]", "MODEL",         "COLOR",
                                         "carid",       "outnum",       "runnum",      "downnum",       "racknum",
                                         "enginenum",   "REMARK"};

namespace {

Notice PlateTaken(const VehicleForm& form)
{
    CString sql;
    sql.Format("select BRANDNUMBER from CARINFO where BRANDNUMBER = '%s'", DoubleQuotes(form.values.front()));
    const CString found = CAdoUtil::ExecuteString(sql);
    // A change that leaves its plate alone finds its own row, and found equals listedPlate, so it
    // passes; an add has no listed row, so a hit refuses it.
    if (found.IsEmpty() || (!form.listed.IsEmpty() && found == form.listedPlate))
        return {};
    return {"对不起，该车牌号码已经存在，请重新输入新的号码。", NoticeIcon::Warning, "提示"};
}

// Gathered inside the transaction: a change keeps the stored owner unless another was picked.
std::vector<RegisterStatement> Statements(const VehicleForm& form)
{
    std::vector<RegisterStatement> statements;
    CString owner = form.ownerId;
    if (!form.listed.IsEmpty()) {
        // The owner is read while the statements are still being gathered, before the delete takes
        // MASTERID away with the row.
        if (owner.IsEmpty())
            owner = CAdoUtil::ExecuteString("select MASTERID from CARINFO where " + form.listed);
        statements.push_back({"delete from CARINFO where " + form.listed, form.rowName});
    }
    CString columns;
    CString values;
    // Both lists grow in step and end in a comma, which MASTERID and the owner then follow; more
    // than seventeen values would run past the column table.
    for (size_t column = 0; column < form.values.size(); ++column) {
        columns += CString(kVehicleColumns[column]) + ", ";
        values += "'" + DoubleQuotes(form.values[column]) + "', ";
    }
    CString sql;
    sql.Format("insert into CARINFO (ID, PID, %sMASTERID) values ('%s', '0', %s'%s')", columns, CMyHelper::CreateGUID(),
               values, DoubleQuotes(owner));
    statements.push_back({sql, ""});
    return statements;
}

}  // namespace

Notice SaveVehicle(const VehicleForm& form)
{
    return WriteRegisterRows([&] { return PlateTaken(form); }, [&] { return Statements(form); },
                             {"保存失败！", "保存"});
}

/*
 * Finds an enumeration by name, reads the names of its values and passes them to the combo box as
 * one comma-separated text.
 */
#include "estatecore/stockstaff/StockEnumerations.h"

#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

void FillEnumeration(CComboBox* combo, const CString& enumeration)
{
    CString sql;
    sql.Format("SELECT NAME FROM ENUMERATEVALUE WHERE PID IN (SELECT ID FROM ENUMERATEMAIN WHERE NAME = '%s')",
               DoubleQuotes(enumeration));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CString names;
    for (const auto& row : rows)
        names += row[0] + ",";
    CViewKitHelper::FillComboBox(combo, names, ",");
}

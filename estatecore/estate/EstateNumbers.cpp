/*
 * Composes the numbers that chain a row to its parent, takes a cell's own number from its name and
 * counts rows sharing a value.
 */
#include "estatecore/estate/EstateNumbers.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

CString FullNumber(const CString& parentNumber, const CString& own)
{
    return parentNumber + "-" + own;
}

ParkNumbers ComposePark(const CString& groupNumber, const CString& own, const CString& name)
{
    return {own, FullNumber(groupNumber, own), name.IsEmpty() ? own : name};
}

CString CellOwnNumber(const CString& name)
{
    // "10A" gives "10" and "A10" gives "A"; the length test keeps an empty name from being
    // indexed.
    int digits = 0;
    while (digits < name.GetLength() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    return digits ? name.Left(digits) : name.Left(1);
}

int CountOtherRows(const CString& table, const CString& column, const CString& value, const CString& idColumn,
                   const CString& exceptId)
{
    // Table and column names enter the SQL as given; the two values have their quotes doubled.
    CString sql;
    sql.Format("select count(*) from %s where %s = '%s' and %s != '%s'", table, column, DoubleQuotes(value), idColumn,
               DoubleQuotes(exceptId));
    return CAdoUtil::ExecuteInt(sql);
}

/*
 * Builds the date part of a WHERE clause; both bounds are inclusive, and the column name goes in
 * as it stands, unquoted.
 */
#include "estatecore/upload/UploadConditions.h"

#include "platform/rowgate/SqlText.h"

CString DateConditions(const char* column, const CString& first, const CString& last)
{
    CString conditions;
    CString part;
    if (!first.IsEmpty()) {
        part.Format(" and %s >= '%s'", column, DoubleQuotes(first));
        conditions += part;
    }
    if (!last.IsEmpty()) {
        part.Format(" and %s <= '%s'", column, DoubleQuotes(last));
        conditions += part;
    }
    return conditions;
}

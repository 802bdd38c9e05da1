/*
 * Turns the operator's cellpopedom rows into SQL conditions that owner and cell lists append to
 * their WHERE clause. The viewable cells go in as a subquery, not as a fetched list of ids.
 */
#include "estatecore/owners/OwnerVisibility.h"

#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/RowGate.h"

namespace {

// The viewable cells' query; "" for an operator without cell rights.
CString ViewableCells()
{
    const CString opid = DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID());
    CString sql;
    sql.Format("select 1 from cellpopedom where opid = '%s'", opid);
    // Rights of any kind count here: an operator with rights but no 'l' row gets a subquery
    // without cells, not the unrestricted "".
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return "";
    sql.Format("select cellid from cellpopedom where operat = 'l' and opid = '%s'", opid);
    return sql;
}

}  // namespace

CString ViewableCellsCondition(const CString& cellColumn)
{
    const CString cells = ViewableCells();
    if (cells.IsEmpty())
        return "";
    return " and " + cellColumn + " in (" + cells + ")";
}

CString ViewableOwnersCondition()
{
    const CString cells = ViewableCells();
    if (cells.IsEmpty())
        return "";
    CString condition;
    // AND binds tighter than OR, so the outer brackets keep the two exists branches from bypassing
    // the caller's other conditions.
    condition.Format(" and (not exists (select 1 from room hr where hr.ownerid = o.id) and not exists (select 1 from "
                     "carbarn hc where hc.ownerid = o.id) or exists (select 1 from room vr where vr.ownerid = o.id and "
                     "vr.pid in (%s)) or exists (select 1 from carbarn vc where vc.ownerid = o.id and vc.pid in (%s)))",
                     cells, cells);
    return condition;
}

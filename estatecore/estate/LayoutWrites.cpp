/*
 * Stores a picture's tile positions by deleting its rows and inserting new ones, guarded by a
 * comparison with the rows read earlier. ReadPictureLayout supplies that snapshot;
 * ReplacePictureLayout compares, deletes, inserts and reads again, and the last reading serves as
 * the snapshot for the next save. No transaction is opened here: the caller's must cover the
 * comparison and the writes together.
 */
#include "estatecore/estate/LayoutWrites.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

#include <algorithm>

namespace {

// Rows are used by position further down, row[1] as PID and row[7] as ENTITYID, so the column
// order must stay.
const char* const kColumns = "SELECT ID, PID, CELLTYPE, L, T, W, H, ENTITYID FROM GRAPHCELL WHERE ";

LayoutRows ReadLayoutRows(const CString& condition)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(kColumns + condition + " ORDER BY ID", rows);
    return rows;
}

// The rows under the parent and under the holders.
CString ParentsCondition(const PictureLayout& layout)
{
    CString quoted = "'" + DoubleQuotes(layout.parent) + "'";
    for (const CString& holder : layout.holders)
        quoted += ",'" + DoubleQuotes(holder) + "'";
    return "PID IN (" + quoted + ")";
}

bool IsParent(const PictureLayout& layout, const CString& pid)
{
    return pid == layout.parent || std::find(layout.holders.begin(), layout.holders.end(), pid) != layout.holders.end();
}

CString InsertStatement(const TilePlace& place)
{
    CString sql;
    sql.Format(
        "INSERT INTO GRAPHCELL(ID, PID, CELLTYPE, L, T, W, H, ENTITYID) \t\tVALUES ('%s', '%s', '%s', '%d', '%d', "
        "'%d', '%d', '%s')",
        DoubleQuotes(CMyHelper::CreateGUID()), DoubleQuotes(place.pid), DoubleQuotes(place.cellType), place.left,
        place.top, place.width, place.height, DoubleQuotes(place.entityId));
    return sql;
}

Notice PictureChanged()
{
    return WriteFailed("保存失败！",
                       "图形已经被其他操作员修改，可能是其他操作员刚刚保存过它。\n本次保存没有生效，图形已经重新读出，"
                       "请重新调整后再保存。");
}

}  // namespace

LayoutRows ReadPictureLayout(const CString& parent)
{
    CString condition;
    condition.Format("PID = '%s' OR PID IN (SELECT ENTITYID FROM GRAPHCELL WHERE PID = '%s')", DoubleQuotes(parent),
                     DoubleQuotes(parent));
    return ReadLayoutRows(condition);
}

bool IsLayoutStoredAsRead(const PictureLayout& layout, const LayoutRows& asRead)
{
    LayoutRows expected;
    // The snapshot can also hold rows under tiles that are not holders now. They are dropped
    // because the stored side is read for the parent and the current holders alone: with rows read
    // under A and B but only A a holder, B's rows would make the two sides differ.
    std::copy_if(asRead.begin(), asRead.end(), std::back_inserter(expected),
                 [&layout](const std::vector<CString>& row) { return IsParent(layout, row[1]); });
    return ReadLayoutRows(ParentsCondition(layout)) == expected;
}

Notice ReplacePictureLayout(const PictureLayout& layout, const LayoutRows& asRead, LayoutRows& written)
{
    if (!IsLayoutStoredAsRead(layout, asRead))
        return PictureChanged();
    if (!CAdoUtil::ExecuteNonQuerySql("DELETE FROM GRAPHCELL WHERE " + ParentsCondition(layout)))
        return WriteFailed("保存失败！");
    for (const TilePlace& place : layout.places) {
        if (!CAdoUtil::ExecuteNonQuerySql(InsertStatement(place)))
            return WriteFailed("保存失败！");
    }
    // Each insert made a fresh ID, so the old snapshot no longer matches and the rows are read
    // again.
    written = ReadPictureLayout(layout.parent);
    return {};
}

void ForgetRemovedEntity(LayoutRows& asRead, const CString& entityId)
{
    // Rows of a removed entity left in the snapshot would make the next comparison fail and the
    // save be refused.
    asRead.erase(std::remove_if(
                     asRead.begin(), asRead.end(),
                     [&entityId](const std::vector<CString>& row) { return row[1] == entityId || row[7] == entityId; }),
                 asRead.end());
}

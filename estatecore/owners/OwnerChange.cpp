/*
 * Ends the ownership of a room in one transaction, provided the room still has the holder the form
 * showed, and opens the dialog for it.
 */
#include "estatecore/owners/OwnerChange.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/owners/COwnerVaryDlg.h"
#include "platform/rowgate/RowGate.h"

Notice MoveOwnerOut(const OwnerMoveOut& move)
{
    const CString num = DoubleQuotes(move.roomNum);
    // Opened before the holder is read, so that the check and the writes belong to one
    // transaction. A return without Commit keeps nothing.
    CTransactionGuard guard;
    // Another desk may have moved the holder out, and another holder in,
    // since the form was loaded.
    CString sql;
    sql.Format("select ownerid from room where num = '%s'", num);
    if (CAdoUtil::ExecuteString(sql) != move.ownerId) {
        CString refusal;
        refusal.Format("房间%s的业主已经变更，可能是其他操作员刚刚处理过。\n本次变更没有保存，请重新查找。",
                       move.roomNum.GetString());
        return {refusal, NoticeIcon::Warning, "提示"};
    }
    // One batch for three changes. The ownervary row keeps the room's number in roomid, while
    // fitmentapply refers to the room's id, which is looked up from the number.
    sql.Format(
        "UPDATE ROOM SET OWNERID = '', ISBELONG='否' WHERE NUM = '%s'; insert into ownervary (\t\tid, pid, roomid, "
        "operator, varydate, ownerid, name) \t\tvalues ('%s', '%s', '%s', '%s', '%s', '%s', '%s');\t\tdelete "
        "fitmentapply where isblank = '0' and pid in (select id from room where num ='%s')\t\t",
        num, CMyHelper::CreateGUID(), "0", num, DoubleQuotes(Session().GetUserNameA()), CStringHelper::GetCurTime(),
        DoubleQuotes(move.ownerId), DoubleQuotes(move.ownerName), num);
    // The order matters: the || stops at the first failure, so Commit is reached only when both
    // the batch and UpdateRoom have succeeded.
    if (!CAdoUtil::ExecuteNonQuerySql(sql) || !Session().UpdateRoom(move.roomNum) || !guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

void RunOwnerChange(CWnd* parent, const CString& roomNum)
{
    COwnerVaryDlg dialog(parent);
    dialog.SetRoomNum(roomNum);
    dialog.DoModal();
}

#include "estatecore/owners/OwnerChange.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/owners/COwnerVaryDlg.h"
#include "platform/rowgate/RowGate.h"

BOOL MoveOwnerOut(const CString& roomNum, const CString& ownerId, const CString& ownerName)
{
    const CString num = DoubleQuotes(roomNum);
    CString sql;
    sql.Format(
        "UPDATE ROOM SET OWNERID = '', ISBELONG='否' WHERE NUM = '%s'; insert into ownervary (\t\tid, pid, roomid, "
        "operator, varydate, ownerid, name) \t\tvalues ('%s', '%s', '%s', '%s', '%s', '%s', '%s');\t\tdelete "
        "fitmentapply where isblank = '0' and pid in (select id from room where num ='%s')\t\t",
        num, CMyHelper::CreateGUID(), "0", num, DoubleQuotes(CPopedomMng::GetPopedomMng()->GetUserNameA()),
        CStringHelper::GetCurTime(), DoubleQuotes(ownerId), DoubleQuotes(ownerName), num);
    CTransactionGuard guard;
    CAdoUtil::ExecuteNonQuerySql(sql);
    return guard.Commit();
}

void RunOwnerChange(CWnd* parent, const CString& roomNum)
{
    COwnerVaryDlg dialog(parent);
    dialog.SetRoomNum(roomNum);
    dialog.DoModal();
}

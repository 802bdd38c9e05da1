#pragma once
// An account set with estate "花园小区", building "三号楼", cell "1单元" and
// rooms 0101 (held by owner O1, 100 and 80 square metres), 0102 (held by
// company K1) and 0103 (no holder); the administrator may edit the cell;
// dialogs run under the windowing seam.

#include "estatecore/core/tests/DialogFixture.h"

#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/collection/ChargePages.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/ListCtrl.h"

#include <functional>
#include <string>

class CollectionFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into building (id, pid, num, number, name) values ('B1', 'E1', 'A01-3', '3', '三号楼');"
            "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-3-1', '1单元');"
            "insert into room (id, pid, num, name, ownerid, buildarea, usearea) values "
            "('R1', 'C1', 'A01-3-1-0101', '0101', 'O1', '100', '80');"
            "insert into room (id, pid, num, name, ownerid, buildarea, usearea) values "
            "('R2', 'C1', 'A01-3-1-0102', '0102', 'K1', '50', '40');"
            "insert into room (id, pid, num, name, buildarea, usearea) values "
            "('R3', 'C1', 'A01-3-1-0103', '0103', '60', '50');"
            "insert into ownerinfo (id, name, belongdate) values ('O1', '张三', '2008-06-15');"
            "insert into companyinfo (id, name, bpactdate) values ('K1', '大华公司', '2008-01-01');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P1', '0', '12', 'C1', 'E');"
            "update config set va = '' where name = 'chargeroomid'");
        LogInAdmin("40698C7A188B97BC4C32D8DD0B27B9E9");
        CPopedomMng::GetPopedomMng()->SetDigit(2);
        CPopedomMng::GetPopedomMng()->SetChargeState("FALSE");
        SetChargeClock([] { return CTime(2008, 9, 20, 10, 0, 0); });
    }
    void TearDown() override
    {
        SetChargeClock({});
        DialogFixture::TearDown();
    }

    // The property-fee item "物业管理费" (2.5 a square metre of building area,
    // late fee 1 % a day from the 10th) assigned to the room from the date.
    static void AssignPropertyFee(const char* room, const char* from)
    {
        Run("insert into chargeitem (id, name, chargetype, unitprice, countstyle, latefee, cdays, bday, eday, wdays, "
            "dis, stop) select 'I1', '物业管理费', '物业费', '2.5', '建筑面积', '1', '', '1', '10', '5', 100, '0' "
            "where not exists (select 1 from chargeitem where id = 'I1')");
        CString sql;
        sql.Format("insert into usercharge (id, roomid, chargetype, style, bdate) values ('U%s', '%s', '物业管理费', "
                   "'物业费', '%s')",
                   room, room, from);
        Run(sql);
    }

    // Runs the desk for the room, the test driving it while it is open.
    void Desk(const char* room, const std::function<void(CGetChargeDlg&)>& drive)
    {
        CGetChargeDlg dialog;
        dialog.SetRoomID(room, 0);
        RunModal<CGetChargeDlg>(dialog, drive);
    }
    // The texts of one list column, top to bottom.
    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }

    // Runs the dialog modally, the test driving it while it is open.
    template <typename Dialog>
    void RunModal(Dialog& dialog, const std::function<void(Dialog&)>& drive)
    {
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDOK;
        });
        dialog.DoModal();
    }

    static bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static std::string Sql(const std::string& sql) { return Value(CString(sql)).toStdString(); }
    static std::string Queue() { return Sql("select va from config where name = 'chargeroomid'"); }
};

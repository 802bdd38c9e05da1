#pragma once
// An account set with estate "花园小区", building "三号楼", cell "1单元" and
// rooms 0101 (held by owner O1, 100 and 80 square metres), 0102 (held by
// company K1) and 0103 (no holder); the administrator may edit the cell;
// dialogs run under the windowing seam.

#include "estatecore/core/tests/DialogFixture.h"

#include "estatecore/core/CPopedomMng.h"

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

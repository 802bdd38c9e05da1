/*
 * Checks the companies list as a page and as a picker. The set-up makes the estate a commercial
 * one, gives a company to a room the operator may view and puts a second company in a cell he may
 * not. The tests rely on that second one staying out of sight.
 */
#include "estatecore/owners/CCompanysDlg.h"

#include "OwnersFixture.h"

namespace c_companys_dlg_test {

class CompanysDlgTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        OwnersFixture::SetUp();
        Run("update estate set type = '商务楼' where id = 'E1'");
        GiveRoomACompany();
        // A company in a cell the operator may not view.
        Run("insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-3-2', '2单元');"
            "insert into room (id, pid, num, name, ownerid) values ('R9', 'C2', 'A01-3-2-0101', '0101', 'K2');"
            "insert into companyinfo (id, pid, name) values ('K2', '0', '乙公司')");
    }
};

TEST_F(CompanysDlgTest, ListsCompanyRoomsOfViewableCellsAndFiltersByName)
{
    CCompanysDlg dialog(nullptr);
    RunModal<CCompanysDlg>(dialog, [&](CCompanysDlg& d) {
        EXPECT_EQ(Column(ListOf(d, 19120), 1), (std::vector<CString>{"甲公司"}));
        EXPECT_EQ(Column(ListOf(d, 19120), 8), (std::vector<CString>{"2026-02-28"}));
        EXPECT_TRUE(Enabled(d, 5019));
        Pick(d, 3157, "花园小区");
        Pick(d, 4144, "三号楼");
        auto& cells = *static_cast<CComboBox*>(d.GetDlgItem(4145));
        EXPECT_EQ(cells.GetCount(), 2);  // "全部" and the one viewable cell
        // None of these may find a row. 乙 names a company that exists but sits in the hidden cell.
        // The other three would match 甲公司 if they were read as patterns: "%" anything, "_公司" one
        // character before 公司, "[甲]" a set holding 甲.
        for (const char* name : {"乙", "%", "_公司", "[甲]"}) {
            Type(d, 3006, name);
            Click(d, 5018);
            EXPECT_EQ(ListOf(d, 19120).GetItemCount(), 0) << name;
        }
        Type(d, 3006, "甲");
        Click(d, 5018);
        EXPECT_EQ(ListOf(d, 19120).GetItemCount(), 1);
        ExpectTidyLayout(d, "CCompanysDlg", true);
    });
}

TEST_F(CompanysDlgTest, PickerReturnsTheClickedCompanyOrNone)
{
    // K1 is preset in both rounds, yet the id comes back only when its row was clicked; confirming
    // at once returns an empty one.
    for (bool click : {false, true}) {
        CCompanysDlg dialog(nullptr);
        dialog.SetSelectCompanyID("K1");
        RunModal<CCompanysDlg>(dialog, [&](CCompanysDlg& d) {
            EXPECT_EQ(TextOf(d, 5017).toStdString(), "确　定");
            if (click)
                ListOf(d, 19120).ClickItem(0);
            Click(d, 5017);
        });
        EXPECT_EQ(dialog.GetSelectCompanyID().toStdString(), click ? "K1" : "") << click;
    }
}

}  // namespace c_companys_dlg_test

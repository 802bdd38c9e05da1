/*
 * Runs the same two steps, owner registration and fee assignment, in both orders and ends each
 * test in one shared check. That check reads the start date stored in usercharge, lets the arrears
 * service compute the room at a fixed time, and compares the rows it left in oweinfo with those on
 * the desk's property tab. The steps meet only in the database, so the check must follow both.
 */
#include "CollectionFixture.h"

#include "dueswatch/COweOperation.h"
#include "estatecore/charges/ChargeAssignment.h"
#include "estatecore/collection/CPropertyFeeDlg.h"
#include "estatecore/owners/COwnerRegDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

#include <QDateTime>

namespace property_fee_start_test {

// Room 0103 gets its holder through the owner registration and the property
// fee through the assignment to its building, in either order: the fee runs
// from the holder's move-in date on the desk and in the arrears service alike.
class PropertyFeeStartTest : public CollectionFixture {
protected:
    static constexpr const char* kRoom = "A01-3-1-0103";

    void SetUp() override
    {
        CollectionFixture::SetUp();
        Run("update estate set type = '小区';"
            "insert into chargeitem (id, name, chargetype, unitprice, countstyle, latefee, cdays, bday, eday, wdays, "
            "dis, stop) values ('I1', '物业管理费', '物业费', '2.5', '建筑面积', '1', '', '1', '10', '5', 100, '0')");
    }

    // Registers 王五 into room 0103, moving in on 2008-07-15.
    void RegisterOwner()
    {
        COwnerRegDlg dialog(nullptr);
        RunModal<COwnerRegDlg>(dialog, [&](COwnerRegDlg& d) {
            Click(d, 5018);
            Click(d, 5016);
            auto& list = *static_cast<CListCtrl*>(d.GetDlgItem(5068));
            // Row 2 is picked by position, so the room is checked first: a changed list order
            // stops the entry here instead of registering the holder elsewhere. ASSERT leaves only
            // this lambda, not the test.
            ASSERT_EQ(list.GetItemText(2, 0), CString(kRoom));
            list.ClickItem(2);
            Type(d, 5001, "王五");
            static_cast<CDateTimeCtrl*>(d.GetDlgItem(5076))->PickDateTime(QDateTime(QDate(2008, 7, 15), QTime(0, 0)));
            Click(d, 5016);
        });
        EXPECT_EQ(Shown().back(), CString("保存成功。"));
    }

    // An empty roomsWithoutStart is expected in both orders, even while the room has no holder and
    // so no start date yet.
    static void AssignToBuilding()
    {
        std::vector<CString> roomsWithoutStart;
        EXPECT_FALSE(AddChargeToBuildings("物业管理费", "物业费", BuildingsByIds({"B1"}), roomsWithoutStart));
        EXPECT_TRUE(roomsWithoutStart.empty());
    }

    // The desk lists July to September, each month as the service owes it.
    void ExpectChargedFromTheMoveInDate()
    {
        EXPECT_EQ(Sql("select bdate from usercharge where roomid = 'A01-3-1-0103'"), "2008-07-15");
        COweOperation arrears([] { return CTime(2008, 9, 20, 10, 0, 0); });
        ASSERT_TRUE(arrears.Compute(kRoom));
        CAdoRows rows;
        // Sorting by remark puts the months in the order the desk lists them, so both vectors can
        // be compared element by element.
        CAdoUtil::ReadRows("select remark, charge from oweinfo where type = '物业费' order by remark", rows);
        std::vector<CString> owed;
        for (const auto& row : rows)
            owed.push_back(row[0] + " " + row[1]);
        Desk(kRoom, [&](CGetChargeDlg& desk) {
            auto& list = static_cast<CPropertyFeeDlg&>(*desk.m_tab.GetPage(PROPERTY_TAB)).m_list;
            std::vector<CString> listed;
            for (int row = 0; row < list.GetItemCount(); ++row)
                listed.push_back(list.GetItemText(row, 1) + "-" + list.GetItemText(row, 2) + " " +
                                 list.GetItemText(row, 7));
            // The amounts fit 150 plus 1.5 a day from the 10th of each month to 20 September: 10
            // days give 165, 41 give 211.5 and 72 give 258. July fits the same sum although the
            // move-in is on the 15th.
            EXPECT_EQ(listed, (std::vector<CString>{"2008-07 258", "2008-08 211.5", "2008-09 165"}));
            EXPECT_EQ(owed, listed);
        });
    }
};

TEST_F(PropertyFeeStartTest, HolderRegisteredBeforeTheItemIsAssigned)
{
    RegisterOwner();
    AssignToBuilding();
    ExpectChargedFromTheMoveInDate();
}

TEST_F(PropertyFeeStartTest, ItemAssignedBeforeTheHolderIsRegistered)
{
    AssignToBuilding();
    // The date is still empty after the assignment, so the one checked at the end must come from
    // the registration. isnull makes NULL and "" read alike.
    EXPECT_EQ(Sql("select isnull(bdate, '') from usercharge where roomid = 'A01-3-1-0103'"), "");
    RegisterOwner();
    ExpectChargedFromTheMoveInDate();
}

}  // namespace property_fee_start_test

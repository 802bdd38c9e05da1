// A car space reached through its tile and given its fee on the sheet is
// collected on its holder's collection desk.

#include "estatecore/collection/CCarChargeDlg.h"
#include "estatecore/collection/tests/CollectionFixture.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarBarnWnd.h"
#include "estatecore/parking/CParkWnd.h"
#include "platform/afx/win/WinStyles.h"

#include <memory>

namespace car_space_collection_test {

using CarSpaceCollectionTest = CollectionFixture;

TEST_F(CarSpaceCollectionTest, ACarSpaceSetUpFromItsTileIsCollectedOnItsHoldersDesk)
{
    // The car space S1 names O1 as its holder but has no fee row yet. The cellpopedom row gives
    // operator 12 the right E on park K1.
    Run("insert into parks (id, pid, num, name) values ('G1', 'E1', 'A01-P', '南停车场');"
        "insert into park (id, pid, num, name, cbamount) values ('K1', 'G1', 'A01-P-1', '一区', '1');"
        "insert into carbarn (id, pid, num, name, ownerid, udate, usetype, color, ischarge) values "
        "('S1', 'K1', 'A01-P-1-01', '01', 'O1', '2008-08-05', '自用', '0,255,0', '是');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P2', '0', '12', 'K1', 'E')");
    CWnd host;
    host.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    auto picture = std::make_unique<CGropuCell>("G1", 11, &host, nullptr, CPoint(0, 0));
    auto* park = dynamic_cast<CParkWnd*>(picture->GetCellAt(0));
    ASSERT_NE(park, nullptr);
    ASSERT_EQ(park->GetCarSpaceCount(), 1);

    // The answer is set before the double click, because that click opens the sheet modally and
    // the lambda runs while it is open.
    seam.AnswerModal([&](CDialog& dialog) {
        auto& sheet = static_cast<CCarBarnInfoDlg&>(dialog);
        Click(sheet, 4121);
        // The price goes into the fee page, which the click on 4121 has just brought up; 3147 then
        // saves the whole sheet.
        Type(sheet.m_feePage, 19123, "150");
        Click(sheet, 3147);
        EXPECT_EQ(Shown().back(), CString("你的记录已成功保存。"));
        return IDOK;
    });
    park->GetCarSpace(0)->SendMessage(WM_LBUTTONDBLCLK);
    // The test never names a room to the sheet: A01-3-1-0101 is reached through the holder O1, and
    // the fee row's chargetype carries the car space's number.
    EXPECT_EQ(Sql("select roomid || '|' || style from usercharge where chargetype = 'A01-P-1-01'"),
              "A01-3-1-0101|车位费");

    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        auto& page = *static_cast<CCarChargeDlg*>(desk.m_tab.GetPage(CAR_TAB));
        // Stops here on an empty list, since the next check reads row 0.
        ASSERT_GT(page.m_list.GetItemCount(), 0);
        EXPECT_EQ(page.m_list.GetItemText(0, 1), CString("A01-P-1-01"));
    });
}

}  // namespace car_space_collection_test

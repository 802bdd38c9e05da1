/*
 * Tests CStatisticsDlg, a table of one year with a row per room and holder, and for some fees a
 * column per month and a collection rate. SetUp stores charges, refunds and purchases whose
 * amounts can be added by hand; Query picks a fee, sets 2024 and runs, and Cells reads part of a
 * row. The column positions depend on the kind of fee, so the same index means different things in
 * different tests. The tests also cover the details opened by a double click, a mistyped year and
 * whose name a row shows.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/queries/CStatisticsDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_statistics_dlg_test {

enum : int { TYPE = 3114, FEE = 3200, YEAR = 3141, TITLE = 3178, TOTAL = 19017, QUERY = 3148, EXPORT = 3179 };

// Year 2024 in the four rooms of the estate: 0101 (张三) is charged the property
// fee from March and the car space P-01 from February, 0102 (华星公司) and the
// rooms of the other cells from before the year.
class CStatisticsDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // The first insert gives operator 12 an entry for each cell, so rooms of all cells can be
        // listed. bdate is the day from which a room owes a fee: U1 starts in March 2024 and U5 in
        // February, the others in 2023. The refund RC1 belongs to April, the month of P2. B3 was
        // bought in 2025 and must stay out of the year.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "update room set buildarea = '70', usearea = '40', usetype = '商用' where id = 'R2';"
            "insert into carbarn (id, num, name, ownerid) values ('CB2', 'P-02', 'B车位', 'K1');"
            "insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('U1', 'A01-3-1-0101', '物业管理费', '物业费', '2024-03-01'), "
            "('U2', 'A01-3-1-0102', '物业管理费', '物业费', '2023-01-01'), "
            "('U3', 'A01-4-1-0101', '物业管理费', '物业费', '2023-01-01'), "
            "('U4', 'B02-5-1-0101', '物业管理费', '物业费', '2023-01-01'), "
            "('U5', 'A01-3-1-0101', 'P-01', '车位费', '2024-02-01'), "
            "('U6', 'A01-3-1-0102', 'P-02', '车位费', '2023-01-01');"
            "insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, chargetime, ownerid, style, "
            "pid, isblank, isp) values "
            "('P1', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-02 10:00:00', 'O1', '物业费', '', '0', "
            "'否'), "
            "('P2', '物业管理费', 'A01-3-1-0101', '2024', '04', '120', '2024-03-02 10:00:00', 'O1', '物业费', '', '0', "
            "'否'), "
            "('P3', '物业管理费', 'A01-3-1-0102', '2024', '02', '90', '2024-02-02 10:00:00', 'K1', '物业费', '', '0', "
            "'否'), "
            "('P4', '物业管理费', 'A01-3-1-0102', '2024', '03', '90', '2024-02-02 10:00:00', 'K1', '物业费', '', '0', "
            "'否'), "
            "('P5', '物业管理费', 'A01-4-1-0101', '2024', '03', '100', '2024-03-02 10:00:00', '', '物业费', '', '0', "
            "'否'), "
            "('P6', '车位费', 'A01-3-1-0101', '2024', '03', '100', '2024-03-02 10:00:00', 'O1', '车位费', 'P-01', '0', "
            "'否');"
            "insert into refundment (id, roomid, ownerid, redate, isp, isblank) values "
            "('RF1', 'A01-3-1-0101', 'O1', '2024-08-01 10:00:00', '否', '0');"
            "insert into refundmentc (id, pid, name, charge, belongdate, carnum) values "
            "('RC1', 'RF1', '物业管理费', '20', '2024-04-01', ''), ('RC2', 'RF1', '卫生费', '4', '2024-01-01', '');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, ownerid, isblank, isp) "
            "values ('H1', 'A01-3-1-0101', '卫生费', '2024-01-01', '2024-12-31', '10', '2024-01-05 10:00:00', 'O1', "
            "'0', '否');"
            "insert into buycharge (id, roomid, ownerid, type, name, charge, chargetime, isblank, isp) values "
            "('B1', 'A01-3-1-0101', 'O1', '水表', '冷水', '20', '2024-05-03 10:00:00', '0', '否'), "
            "('B2', 'A01-3-1-0101', 'O1', '水表', '冷水', '5.5', '2024-05-20 10:00:00', '0', '否'), "
            "('B3', 'A01-3-1-0102', 'K1', '水表', '冷水', '8', '2025-01-03 10:00:00', '0', '否')");
    }

    void Drive(const std::function<void(CStatisticsDlg&)>& drive)
    {
        CStatisticsDlg dialog;
        RunModal<CStatisticsDlg>(dialog, drive);
    }
    // Picks the fee from the list as it stands, so a test that needs another query type has to
    // pick TYPE first.
    static void Query(CStatisticsDlg& dialog, const CString& fee)
    {
        Pick(dialog, FEE, fee);
        Type(dialog, YEAR, "2024");
        Click(dialog, QUERY);
    }
    // The cells of a row from a column on, joined by "|".
    static std::string Cells(CStatisticsDlg& dialog, int row, int from, int to)
    {
        // Both ends are included, and an empty cell leaves nothing between its bars.
        CString cells = dialog.m_list.GetItemText(row, from);
        for (int column = from + 1; column <= to; ++column)
            cells += "|" + dialog.m_list.GetItemText(row, column);
        return cells.toStdString();
    }
};

TEST_F(CStatisticsDlgTest, PropertyFeeMonthsWithNotOwedMonthsTotalsAndTheCollectionRate)
{
    // The digit setting belongs to a shared object, so it is set before the dialog opens. It
    // changes how the rates are rounded and leaves the whole amounts alone.
    for (int digit : {2, 0}) {
        CPopedomMng::GetPopedomMng()->SetDigit(digit);
        Drive([&](CStatisticsDlg& dialog) {
            EXPECT_FALSE(Enabled(dialog, EXPORT));
            Query(dialog, "物业管理费");
            EXPECT_EQ(Text(dialog, TITLE), CString("2024年度物业管理费明细表"));
            // Four rooms, the total and the rate.
            ASSERT_EQ(dialog.m_list.GetItemCount(), 6);
            // 序号 to 套内面积, January to May, then the row's totals.
            EXPECT_EQ(Cells(dialog, 0, 0, 5), "1|A01-3-1-0101|张三||80|60");
            // Columns 6 to 17 are the twelve months. January and February come before the start of
            // the charge and read 非欠, not owed. April shows 120 - 20 = 100, its refund already
            // taken off, and May is owed but unpaid, so it is empty.
            EXPECT_EQ(Cells(dialog, 0, 6, 10), "非欠|非欠|120|100|");
            // The collected total stays at the full 120 + 120 = 240; the refund has a column of
            // its own, and the last one holds the difference.
            EXPECT_EQ(Cells(dialog, 0, 18, 20), "240|20|220");
            EXPECT_EQ(Cells(dialog, 1, 1, 2) + "|" + Cells(dialog, 1, 6, 10) + "|" + Cells(dialog, 1, 18, 20),
                      "A01-3-1-0102|华星公司||90|90|||180|0|180");
            EXPECT_EQ(Cells(dialog, 2, 1, 1) + "|" + Cells(dialog, 2, 8, 8), "A01-4-1-0101|100");
            // This room owes the fee since 2023 and has paid nothing: its months are empty instead
            // of 非欠, and its totals are 0.
            EXPECT_EQ(Cells(dialog, 3, 1, 1) + "|" + Cells(dialog, 3, 6, 17) + "|" + Cells(dialog, 3, 18, 20),
                      "B02-5-1-0101|||||||||||||0|0|0");
            // March adds up to 120 + 90 + 100 = 310 and April to 100 after the refund. The year is
            // 240 + 180 + 100 = 520, less 20.
            EXPECT_EQ(Cells(dialog, 4, 0, 0) + "|" + Cells(dialog, 4, 6, 10) + "|" + Cells(dialog, 4, 18, 20),
                      "合 计|0|90|310|100|0|520|20|500");
            // Three of four rooms paid in March; February is one of three, 张三 not owing it.
            EXPECT_EQ(Cells(dialog, 5, 0, 0) + "|" + Cells(dialog, 5, 6, 10),
                      digit == 2 ? "收缴率|0%|33.33%|75%|25%|0%" : "收缴率|0%|33%|75%|25%|0%");
            // This field shows the collected sum before refunds, 520 and not 500.
            EXPECT_EQ(Text(dialog, TOTAL), CString("520"));
            EXPECT_TRUE(Enabled(dialog, EXPORT));
            if (digit == 2) {
                ExpectTidyLayout(dialog, "CStatisticsDlg", true);
            }
        });
    }
}

TEST_F(CStatisticsDlgTest, CarSpaceRateWeighsTheRoomsAndCellsOpenTheirDetails)
{
    Drive([&](CStatisticsDlg& dialog) {
        Query(dialog, "车位费");
        // Two car spaces, the total and the rate.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 4);
        // The number of the car space takes a column of its own, which moves January from column 6
        // to 7. January reads 非欠 because the space is charged from February; February is owed and
        // empty.
        EXPECT_EQ(Cells(dialog, 0, 1, 6) + "|" + Cells(dialog, 0, 7, 9), "A01-3-1-0101|张三|P-01||80|60|非欠||100");
        EXPECT_EQ(Cells(dialog, 1, 1, 6), "A01-3-1-0102|华星公司|P-02||70|40");
        // Usable areas 60 and 40, only the first paid in March; only the second owes January.
        EXPECT_EQ(Cells(dialog, 3, 7, 9), "0%|0%|60%");
        // A click on a row makes the details concern its car space.
        dialog.m_list.ClickItem(0, 1);
        // The name is made of the space's name, A车位, and the fee, not of the number P-01 shown in
        // the row.
        EXPECT_EQ(dialog.GetFeeName(), CString("A车位车位费"));
        struct Case {
            int row;
            int column;
            UINT opened;  // template of the details, 0 for none
        };
        // A month cell and column 20, past the twelve months, open different details. The name
        // column, the total row and the rate row open none.
        const Case cases[] = {{0, 9, 19015}, {0, 20, 20017}, {0, 2, 0}, {2, 9, 0}, {3, 9, 0}};
        for (const Case& c : cases) {
            const size_t before = seam.modals.size();
            // An answer is set only where a dialog is expected, so none is left over for the next
            // case.
            if (c.opened)
                seam.AnswerModal([](CDialog&) { return IDOK; });
            dialog.m_list.DoubleClickItem(c.row, c.column);
            // Comparing the number of modals catches a dialog that fails to open as well as one
            // too many, and it must hold before the last entry is read.
            ASSERT_EQ(seam.modals.size(), before + (c.opened ? 1 : 0)) << c.row << "," << c.column;
            if (c.opened) {
                EXPECT_EQ(seam.modals.back().templateId, c.opened);
            }
        }
    });
}

TEST_F(CStatisticsDlgTest, PurchasesPeriodChargesAndATypedYear)
{
    Drive([&](CStatisticsDlg& dialog) {
        // Changing the type refills the fee list, here with the three kinds bought by card.
        Pick(dialog, TYPE, "按买卡充值记录查询");
        EXPECT_EQ(dialog.m_fee.GetCount(), 3);  // 冷水, 照明电, 水电混合费用
        Query(dialog, "冷水");
        // One room, the total and the rate; 0102 bought only in 2025 and gets no row.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        // This layout has its months from column 3, so May is column 7. The two purchases of that
        // month are added, 20 + 5.5 = 25.5, and the year's totals follow in columns 15 to 17.
        EXPECT_EQ(Cells(dialog, 0, 0, 2) + "|" + Cells(dialog, 0, 7, 7) + "|" + Cells(dialog, 0, 15, 17),
                  "1|A01-3-1-0101|张三|25.5|25.5|0|25.5");
        EXPECT_EQ(Cells(dialog, 2, 0, 0) + "|" + Cells(dialog, 2, 7, 7), "收缴率|100%");
        // Brings back the fee list that contains 卫生费.
        Pick(dialog, TYPE, "按收费记录查询");
        // A cyclic fee: the collected sum per room and owner, its refunds asked per row.
        Query(dialog, "卫生费");
        // One row and the total: this kind of fee has neither months nor a rate. Collected 10,
        // refunded 4 and the remaining 6 stand in columns 7 to 9.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(Cells(dialog, 0, 1, 9), "A01-3-1-0101|张三||80|60||10|4|6");
        EXPECT_EQ(Cells(dialog, 1, 0, 0) + "|" + Cells(dialog, 1, 7, 9), "合 计|10|4|6");
        // The middle character is the letter O, so the text is not a number. QUERY is clicked
        // directly, because the helper would type 2024 over it.
        Type(dialog, YEAR, "2O2");
        Click(dialog, QUERY);
        EXPECT_EQ(Shown().back(), CString("请输入正确的年份！"));
        // The refused query leaves the earlier result in place.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
    });
}

// Each row shows the holder of its own owner id: a former owner, a company of a
// business room, the resident of a room without owner, an owner of a room that
// now has none.
TEST_F(CStatisticsDlgTest, RowsShowTheHolderOfTheirOwnerId)
{
    // H2 to H5 join H1 from SetUp. H2 names another owner for the room of H1, H4 has no owner id
    // and falls back to the resident U9, and H5 names O1 for a room that is not his.
    Run("update ownerinfo set telephone = '131' where id = 'O1';"
        "insert into ownerinfo (id, name, telephone) values ('O2', '李四', '132');"
        "update companyinfo set phone = '660' where id = 'K1';"
        "insert into userinfo (id, name, telephone) values ('U9', '王五', '555');"
        "update room set residentid = 'U9' where id = 'R3';"
        "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, ownerid, isblank, isp) "
        "values ('H2', 'A01-3-1-0101', '卫生费', '2024-02-01', '2024-12-31', '12', '2024-02-05', 'O2', '0', '否'), "
        "('H3', 'A01-3-1-0102', '卫生费', '2024-02-01', '2024-12-31', '15', '2024-02-05', 'K1', '0', '否'), "
        "('H4', 'A01-4-1-0101', '卫生费', '2024-02-01', '2024-12-31', '9', '2024-02-05', '', '0', '否'), "
        "('H5', 'B02-5-1-0101', '卫生费', '2024-02-01', '2024-12-31', '6', '2024-02-05', 'O1', '0', '否')");
    Drive([&](CStatisticsDlg& dialog) {
        Query(dialog, "卫生费");
        // Five charges and the total. H1 and H2 concern the same room but different owners, so
        // they stay separate rows of 10 and 12 instead of one of 22.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 6);
        // 房间号, 名称, 联系方式, 建筑面积, 套内面积, 收费合计
        const char* const rows[] = {"A01-3-1-0101|张三|131|80|60||10", "A01-3-1-0101|李四|132|80|60||12",
                                    "A01-3-1-0102|华星公司|660|70|40||15", "A01-4-1-0101|王五|555||||9",
                                    "B02-5-1-0101|张三|131||||6"};
        // Stops before the total in row 5.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(Cells(dialog, row, 1, 7), rows[row]) << row;
    });
}

}  // namespace c_statistics_dlg_test

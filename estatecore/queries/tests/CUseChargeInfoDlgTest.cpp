/*
 * Opens the charge-detail and refund-detail dialogs on a seeded account set and compares their
 * lists, totals, titles and buttons with expected text. SetUp stores payments of one owner at two
 * times, t1 and t2, and the expected strings are built from the same year and times. A test hands
 * its filters to SetParameter before the modal run and reads the controls inside the callback,
 * while the dialog is open. The refund fixture derives from the charge fixture, adds its own rows
 * on top and reuses its row reader and year replacement.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/queries/CRefundInfoDlg.h"
#include "estatecore/queries/CUseChargeInfoDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <algorithm>
#include <filesystem>

namespace c_use_charge_info_dlg_test {

// Control ids that the tests pass to Text, Click and Enabled. They have to equal the ids the
// dialogs give these controls, so renumbering a dialog means a change here too.
enum : int {
    TIMES = 8005,
    DETAIL_TOTAL = 3037,
    OTHERS_TOTAL = 19027,
    SMONEY = 19024,
    FMONEY = 19025,
    CLOSE = 19023,
    REFUND_ROOM = 3007,
    REFUND_NAME = 3006,
    EXPORT = 3179
};

// The SQL below spells this room out again, so both must change together or the dialogs would look
// for a room the seeded records don't belong to.
const char kRoom[] = "A01-3-1-0101";

// Owner O1 of room A01-3-1-0101 paid at T1 the property fee for months 5 and
// 6, a lift fee for month 6, the car-space fee of P-01 for month 6, a cyclic
// fee, cold water and a repair; at T2 the property fee for month 7. A void
// row and a row of another owner at T1 count nowhere.
class CUseChargeInfoDlgTest : public RefundFixture {
protected:
    // The year is set right after the base fixture because t1, t2, Fee and Y all read it. A lookup
    // that lands on t1 has to gather what was paid then, whatever month it was for, and nothing
    // from t2.
    void SetUp() override
    {
        RefundFixture::SetUp();
        year = Year(0);
        t1 = CString(year.c_str()) + "-05-03 10:00:00";
        t2 = CString(year.c_str()) + "-07-01 09:00:00";
        // P1 and P2 share t1, so asking for month 6 also lists month 5: 120 + 120.5 = 240.5. P4
        // has the month and time of P2 but is void; counting it would give 1239.5.
        Fee("P1", "物业管理费", "物业费", "", "05", "120", t1, "0");
        Fee("P2", "物业管理费", "物业费", "", "06", "120.5", t1, "0");
        Fee("P3", "物业管理费", "物业费", "", "07", "120", t2, "0");
        Fee("P4", "物业管理费", "物业费", "", "06", "999", t1, "1");
        Fee("P5", "电梯费", "物业费", "", "06", "30", t1, "0");
        Fee("P6", "车位费", "车位费", "P-01", "06", "100", t1, "0");
        // N2 is paid at t1 by owner K1, so the repair fee must stay 15 and not become 22. Two
        // statistics rows at t1 turn the money fields into sums: 400.5 + 0.5 = 401 and 401 + 0.5 =
        // 401.5. None is stored for t2, where both are expected as 0.
        Run(Y("insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, ownerid, isblank, "
              "isp, isrefundment) values ('H1', 'A01-3-1-0101', '卫生费', '#-01-01', '#-12-31', '10', '" +
              t1 +
              "', 'O1', '0', '否', '未退');"
              "insert into watandele (id, roomid, type, name, begindata, enddata, charge, chargetime, ownerid, "
              "isblank, isp) values ('W1', 'A01-3-1-0101', '水表', '冷水', '100', '110', '25', '" +
              t1 + "', 'O1', '0', '否'), ('W2', 'A01-3-1-0101', '水表', '冷水', '110', '118', '20', '" + t2 +
              "', 'O1', '0', '否');"
              "insert into oncecharge (id, roomid, name, charge, chargetime, ownerid, isblank, isp) values ('N1', "
              "'A01-3-1-0101', '维修费', '15', '" +
              t1 + "', 'O1', '0', '否'), ('N2', 'A01-3-1-0101', '维修费', '7', '" + t1 +
              "', 'K1', '0', '否');"
              "insert into [statistics] (id, pid, smoney, fmoney, chargetime, roomid) values ('S1', '0', '400.5', "
              "'401', '" +
              t1 + "', 'A01-3-1-0101'), ('S2', '0', '0.5', '0.5', '" + t1 + "', 'A01-3-1-0101')"));
    }
    // The year's placeholder "#" replaced.
    CString Y(const CString& sql) const
    {
        CString text = sql;
        text.Replace("#", CString(year.c_str()));
        return text;
    }
    // Pastes its arguments between quotes, so none of them may contain a quote. The month is
    // stored with two digits, while the dialogs are asked for 6 and list 6 where 06 is stored. The
    // car space goes into pid, and a blank of 1 makes the row void.
    void Fee(const char* id, const char* name, const char* style, const char* car, const char* month,
             const char* charge, const CString& time, const char* blank)
    {
        Run(CString("insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, chargetime, ownerid, "
                    "style, pid, isblank, isp, isrefundment) values ('") +
            id + "', '" + name + "', 'A01-3-1-0101', '" + year.c_str() + "', '" + month + "', '" + charge + "', '" +
            time + "', 'O1', '" + style + "', '" + car + "', '" + blank + "', '否', '未退')");
    }
    // Joins the cells of a row with bars, taking the number of columns from the header, so an
    // empty cell still leaves its bar. An empty list gives an empty vector.
    static std::vector<CString> Rows(CListCtrl& list)
    {
        std::vector<CString> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            CString text;
            for (int column = 0; column < list.GetHeaderCtrl()->GetItemCount(); ++column)
                text += (column ? "|" : "") + list.GetItemText(row, column);
            rows.push_back(text);
        }
        return rows;
    }
    // Rows without their sequence number, sorted: for lists in the database's order of names.
    static std::vector<CString> Unnumbered(std::vector<CString> rows)
    {
        // Cuts through the first bar: "3|卫生费|10" becomes "卫生费|10". Without a bar, Find gives -1
        // and Mid(0) keeps the whole row. The vector is a copy, so the caller's rows keep their
        // order.
        for (CString& row : rows)
            row = row.Mid(row.Find('|') + 1);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<CString> Times(CComboBox& combo)
    {
        std::vector<CString> times;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            times.push_back(text);
        }
        return times;
    }
    std::string year;
    CString t1;
    CString t2;
};

TEST_F(CUseChargeInfoDlgTest, ShowsTheCollectionOfEachKind)
{
    const CString y(year.c_str());
    // One lookup and what the dialog must show for it. An empty title means that the title is not
    // compared.
    struct Case {
        const char* kind;
        const char* fee;
        const char* month;
        const char* car;
        std::vector<CString> times;
        std::vector<CString> detail;
        CString detailTotal;
        std::vector<CString> others;
        CString othersTotal;
        CString title;
    };
    // Detail and others together hold what O1 paid at the time found, so at t1 the two totals add
    // up to 420.5 in each case, such as 240.5 + 180 or 25 + 395.5. The meter rows are found by the
    // month of their collection, 5 for t1 and 7 for t2. The car fee is asked for under the name
    // the lists show, not the one P6 stores. Titles are compared exactly, including the double
    // space and the full-width space.
    const Case cases[] = {
        {"物业费",
         "物业管理费",
         "6",
         "",
         {t1},
         {"1|" + y + "|5|120|未退", "2|" + y + "|6|120.5|未退"},
         "240.5",
         {"1|A车位车位费|100", "2|冷水|25", "3|卫生费|10", "4|电梯费|30", "5|维修费|15"},
         "180",
         "物业管理费  " + y + "年　6月 费用明细"},
        {"物业费", "物业管理费", "7", "", {t2}, {"1|" + y + "|7|120|未退"}, "120", {"1|冷水|20"}, "20", ""},
        {"车位费",
         "A车位车位费",
         "6",
         "P-01",
         {t1},
         {"1|" + y + "|6|100|未退"},
         "100",
         {"1|冷水|25", "2|卫生费|10", "3|物业管理费|240.5", "4|电梯费|30", "5|维修费|15"},
         "320.5",
         ""},
        {"水表",
         "冷水",
         "5",
         "",
         {t1},
         {"1|冷水|100-110|25"},
         "25",
         {"1|A车位车位费|100", "2|卫生费|10", "3|物业管理费|240.5", "4|电梯费|30", "5|维修费|15"},
         "395.5",
         ""},
        {"水电表", "水电混合费用", "7", "", {t2}, {"1|冷水|110-118|20"}, "20", {"1|物业管理费|120"}, "120", ""},
        // The yearly kinds cover the whole year; the month passed changes nothing.
        {"周期性费用",
         "卫生费",
         "6",
         "",
         {t1},
         {"1|" + y + "-01-01|" + y + "-12-31|10|未退"},
         "10",
         {"1|A车位车位费|100", "2|冷水|25", "3|物业管理费|240.5", "4|电梯费|30", "5|维修费|15"},
         "410.5",
         "卫生费  " + y + "年　 费用明细"},
        {"其它费用",
         "维修费",
         "",
         "",
         {t1},
         {"1|15"},
         "15",
         {"1|A车位车位费|100", "2|冷水|25", "3|卫生费|10", "4|物业管理费|240.5", "5|电梯费|30"},
         "405.5",
         ""},
        // Nothing collected in the month, or a kind without a query.
        {"物业费", "物业管理费", "8", "", {}, {}, "0", {}, "0", ""},
        {"采暖费", "暖气费", "", "", {}, {}, "0", {}, "0", ""},
        {"押金", "押金", "6", "", {}, {}, "0", {}, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.kind) + " " + c.month);
        CUseChargeInfoDlg dialog;
        dialog.SetParameter(c.kind, c.fee, y, c.month, kRoom, "%", c.car, "O1");
        RunModal<CUseChargeInfoDlg>(dialog, [&](CUseChargeInfoDlg& shown) {
            EXPECT_EQ(Times(shown.m_times), c.times);
            EXPECT_EQ(Rows(shown.m_detail), c.detail);
            EXPECT_EQ(Text(shown, DETAIL_TOTAL), c.detailTotal);
            EXPECT_EQ(Unnumbered(Rows(shown.m_others)), Unnumbered(c.others));
            EXPECT_EQ(Text(shown, OTHERS_TOTAL), c.othersTotal);
            // The statistics rows exist at t1 alone, so the money fields are non-zero just for the
            // cases that find t1.
            const bool first = c.times.size() == 1 && c.times[0] == t1;
            EXPECT_EQ(Text(shown, SMONEY), CString(first ? "401" : "0"));
            EXPECT_EQ(Text(shown, FMONEY), CString(first ? "401.5" : "0"));
            if (!c.title.IsEmpty()) {
                CString title;
                shown.GetWindowText(title);
                EXPECT_EQ(title, c.title);
            }
            if (!c.detail.empty()) {
                EXPECT_EQ(shown.m_detail.GetColumnWidth(0), 40);
            }
        });
    }
}

TEST_F(CUseChargeInfoDlgTest, FollowsThePrintedStateAndTheChosenTime)
{
    // P1 and P2 were collected together; with P2 marked as printed, the filter 否 must leave P1
    // alone in the detail.
    Run("update propertyfee set isp = '是' where id = 'P2'");
    CUseChargeInfoDlg dialog;
    dialog.SetParameter("物业费", "物业管理费", CString(year.c_str()), "5", kRoom, "否", "", "O1");
    RunModal<CUseChargeInfoDlg>(dialog, [&](CUseChargeInfoDlg& shown) {
        EXPECT_EQ(Rows(shown.m_detail), std::vector<CString>{"1|" + CString(year.c_str()) + "|5|120|未退"});
        ExpectTidyLayout(shown, "CUseChargeInfoDlg", true);
        // Comes last because the list and the layout are read from the open dialog.
        Click(shown, CLOSE);
    });
    // The meter month holds two collections; choosing the second refills the lists.
    Run("update watandele set chargetime = '" + CString(year.c_str()) + "-05-20 08:00:00' where id = 'W2'");
    CUseChargeInfoDlg meters;
    meters.SetParameter("水表", "冷水", CString(year.c_str()), "5", kRoom, "%", "", "O1");
    RunModal<CUseChargeInfoDlg>(meters, [&](CUseChargeInfoDlg& shown) {
        // Stops here if the second time is missing, since the next line picks index 1.
        ASSERT_EQ(shown.m_times.GetCount(), 2);
        shown.m_times.PickItem(1);
        EXPECT_EQ(Rows(shown.m_detail), std::vector<CString>{"1|冷水|110-118|20"});
        // Nothing else was paid at the moved time of W2, and no statistics row carries it, so the
        // other list empties and the money field falls to 0.
        EXPECT_EQ(Rows(shown.m_others), std::vector<CString>{});
        EXPECT_EQ(Text(shown, SMONEY), CString("0"));
    });
}

// Refunds of room A01-3-1-0101: R1 of owner O1 (property fee in June, cold
// water and lighting), R2 of O1 a year earlier, R3 void, R4 of another owner.
class CRefundInfoDlgTest : public CUseChargeInfoDlgTest {
protected:
    void SetUp() override
    {
        CUseChargeInfoDlgTest::SetUp();
        // Each refundmentc row hangs on its refundment through pid. C4 has the same refund date
        // and owner as C1 and differs in its belongdate of 2000, so its absence shows that the
        // year is matched against the belongdate. The stored 120.50 is expected back as 120.5.
        Run(Y("insert into refundment (id, roomid, ownerid, redate, isp, isblank) values "
              "('R1', 'A01-3-1-0101', 'O1', '#-08-01 10:00:00', '否', '0'), "
              "('R2', 'A01-3-1-0101', 'O1', '#-08-01 10:00:00', '否', '0'), "
              "('R3', 'A01-3-1-0101', 'O1', '#-08-01 10:00:00', '否', '1'), "
              "('R4', 'A01-3-1-0101', 'K1', '#-08-01 10:00:00', '否', '0');"
              "insert into refundmentc (id, pid, name, charge, chargetime, belongdate, carnum, remark) values "
              "('C1', 'R1', '物业管理费', '120.50', '#-05-03 10:00:00', '#-06-01', '', '多交'), "
              "('C2', 'R1', '冷水', '5', '#-05-03 10:00:00', '#-05-01', '', ''), "
              "('C3', 'R1', '照明电', '3', '#-05-03 10:00:00', '#-05-01', '', ''), "
              "('C4', 'R2', '物业管理费', '9', '#-05-03 10:00:00', '2000-06-01', '', ''), "
              "('C5', 'R3', '物业管理费', '9', '#-05-03 10:00:00', '#-06-01', '', ''), "
              "('C6', 'R4', '物业管理费', '9', '#-05-03 10:00:00', '#-06-01', '', '')"));
    }
};

TEST_F(CRefundInfoDlgTest, ListsTheRefundsOfTheFeeAndExports)
{
    const CString y(year.c_str());
    struct Case {
        const char* fee;
        std::vector<CString> rows;
    };
    // The combined water and electricity fee has to bring both C2 and C3, while a fee without
    // refunds gives an empty list.
    const Case cases[] = {
        {"物业管理费", {"1|物业管理费|" + t1 + "|" + y + "-08-01 10:00:00|120.5|" + y + "-06-01|多交"}},
        {"水电混合费用",
         {"1|冷水|" + t1 + "|" + y + "-08-01 10:00:00|5|" + y + "-05-01|",
          "2|照明电|" + t1 + "|" + y + "-08-01 10:00:00|3|" + y + "-05-01|"}},
        {"暖气费", {}},
    };
    for (const Case& c : cases) {
        CRefundInfoDlg dialog;
        dialog.SetParameter(kRoom, y, c.fee, "%", "", "O1");
        RunModal<CRefundInfoDlg>(dialog, [&](CRefundInfoDlg& shown) {
            // The sequence number stays in the text, so it is compared too. Sorting as text holds
            // up to nine rows; "10|" would come before "2|".
            std::vector<CString> rows = Rows(shown.m_list);
            std::sort(rows.begin(), rows.end());
            EXPECT_EQ(rows, c.rows) << c.fee;
            EXPECT_EQ(Text(shown, REFUND_ROOM), CString(kRoom));
            EXPECT_EQ(Text(shown, REFUND_NAME), CString("张三"));
            EXPECT_EQ(Enabled(shown, EXPORT), !c.rows.empty());
            EXPECT_EQ(Text(shown, EXPORT), CString("导出Excel"));
            EXPECT_EQ(shown.m_list.GetColumnWidth(0), 40);
        });
    }

    // Export closes the dialog, written or cancelled.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "refund-details";
    // Removes a file left by an earlier run, which could otherwise satisfy the size check at the
    // end. The path given to the dialog has no extension; the export is expected to add .xlsx.
    std::filesystem::remove(file.string() + ".xlsx");
    // The empty path stands for a cancelled file dialog.
    for (const CString& path : {CString(file.string().c_str()), CString()}) {
        CRefundInfoDlg dialog;
        dialog.SetParameter(kRoom, y, "物业管理费", "%", "", "O1");
        seam.AnswerModal([&](CDialog& shown) {
            if (path.IsEmpty())
                ExpectTidyLayout(shown, "CRefundInfoDlg", true);
            // Both answers must be in place before the click, because the export runs inside it.
            seam.AnswerFileDialog(path);
            seam.AnswerMessageBox(IDOK);
            Click(shown, EXPORT);
            // Neither value is IDOK, so the IDOK expected from DoModal has to come from the dialog
            // closing itself.
            return shown.IsWindowVisible() ? IDCANCEL : IDABORT;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // file_size throws if the file is missing, which fails the test as well.
    EXPECT_GT(std::filesystem::file_size(file.string() + ".xlsx"), 0u);
}

}  // namespace c_use_charge_info_dlg_test

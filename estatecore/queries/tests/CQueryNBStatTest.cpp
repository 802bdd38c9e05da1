/*
 * Runs the statistics dialog CQueryNBStat on seeded fees and checks its sums per fee name and
 * operator. Each case opens a dialog, sets the date and time pickers and perhaps an operator,
 * starts the count and compares the whole list through Rows. The list ends with a blank row and a
 * total even when nothing matches.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/queries/CQueryNBStat.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_query_nb_stat_test {

enum : int { START = 3056, START_TIME = 19127, END = 4020, END_TIME = 19088, OP_CHECK = 19077, OP = 4002 };
enum : int { STAT = 19044, EXPORT = 3179 };

// Fees of 2024: operator 12 (admin) collected 场地费 twice and 广告费 once,
// 李四 (login lisi) 场地费 once; a void fee and a fee of 2023.
class CQueryNBStatTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // N5 is void and N6 lies in 2023, so neither may enter a sum. N1 and N2 share name and
        // operator and form one row, 300 + 0.25 = 300.25.
        Run("insert into operatorpopedom (id, name, username) values ('OP2', 'lisi', '李四');"
            "insert into nbfee (id, cid, name, charge, chargetime, opid, isblank) values "
            "('N1', 'K01', '场地费', '300', '2024-03-05 10:00:00', '12', '0'), "
            "('N2', 'K01', '场地费', '0.25', '2024-04-05 10:00:00', '12', '0'), "
            "('N3', 'K01', '广告费', '50.5', '2024-03-05 10:00:00', '12', '0'), "
            "('N4', 'K02', '场地费', '200', '2024-05-05 10:00:00', 'OP2', '0'), "
            "('N5', 'K02', '场地费', '9', '2024-05-05 10:00:00', 'OP2', '1'), "
            "('N6', 'K02', '场地费', '7', '2023-05-05 10:00:00', 'OP2', '0')");
    }
    // Joins the four columns of each row with bars, so the blank row before the total reads "|||".
    static std::vector<std::string> Rows(CQueryNBStat& dialog)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            std::string text;
            for (int column = 0; column < 4; ++column)
                text += dialog.m_list.GetItemText(row, column).toStdString() + (column < 3 ? "|" : "");
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(CQueryNBStatTest, SumsPerFeeNameAndOperator)
{
    struct Case {
        const char* op;  // nullptr: no operator filter
        int fromYear;
        std::vector<std::string> rows;
    };
    // The operator filter looks at the login and accepts a part of it: "si" finds lisi. The user
    // name 李四 finds nothing, although that is the name the rows show.
    const Case cases[] = {
        {nullptr,
         2024,
         {"1|场地费|300.25|系统管理员", "2|场地费|200|李四", "3|广告费|50.5|系统管理员", "|||", "收费合计||550.75|"}},
        {"si", 2024, {"1|场地费|200|李四", "|||", "收费合计||200|"}},
        {"李四", 2024, {"|||", "收费合计||0|"}},
        {nullptr, 2025, {"|||", "收费合计||0|"}},
    };
    for (const Case& c : cases) {
        CQueryNBStat dialog;
        RunModal<CQueryNBStat>(dialog, [&](CQueryNBStat& shown) {
            // Day and time of day come from separate pickers. The end time's own date, in 2024,
            // does not count: otherwise the period would end on 2024-01-01 and miss the fees.
            static_cast<CDateTimeCtrl*>(shown.GetDlgItem(START))->SetTime(CTime(c.fromYear, 1, 1, 0, 0, 0));
            static_cast<CDateTimeCtrl*>(shown.GetDlgItem(START_TIME))->SetTime(CTime(2024, 1, 1, 0, 0, 0));
            static_cast<CDateTimeCtrl*>(shown.GetDlgItem(END))->SetTime(CTime(2025, 12, 31, 0, 0, 0));
            static_cast<CDateTimeCtrl*>(shown.GetDlgItem(END_TIME))->SetTime(CTime(2024, 1, 1, 23, 59, 59));
            if (c.op) {
                shown.CheckDlgButton(OP_CHECK, BST_CHECKED);
                Click(shown, OP_CHECK);
                // Set again after the click, so the box is ticked whatever the click did to it.
                shown.CheckDlgButton(OP_CHECK, BST_CHECKED);
                Type(shown, OP, c.op);
            }
            Click(shown, STAT);
            const auto rows = Rows(shown);
            EXPECT_EQ(rows, c.rows) << (c.op ? c.op : "") << c.fromYear;
            // The blank row and the total make two rows, so export needs at least one more.
            EXPECT_EQ(Enabled(shown, EXPORT), c.rows.size() > 2);
            if (!c.op && c.fromYear == 2024)
                ExpectTidyLayout(shown, "CQueryNBStat", true);
        });
    }
}

}  // namespace c_query_nb_stat_test

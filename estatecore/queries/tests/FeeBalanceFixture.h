/*
 * Seeds a small, known set of collections and refunds and gives derived tests the means to compare
 * a form's list with it. SetUp lets the base fixture build the estate, then inserts the rows in
 * one batch. A test can set the checks of a tree, build the closing rows with Summary and pass
 * them with its expected rows to ExpectList, while ExpectExport drives the export button. Apart
 * from ExpectExport, which needs the base's seam to answer dialogs, the helpers are static and
 * keep no state.
 */
#pragma once
// Collections of yesterday for the statistics by operator: the operators
// 系统管理员 (12) and 李会计 (13) collected fees of every kind in the rooms of
// both estates (the electricity prepaid); a fitment deposit was collected and partly refunded, and a
// property fee refunded. A void row and a row of long ago count nowhere.

#include "estatecore/collection/tests/RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>
#include <filesystem>

class FeeBalanceFixture : public RefundFixture {
protected:
    // Dialog control ids. Only EXPORT is used in the fixture itself; being protected, the rest are
    // within reach of derived tests.
    enum : int {
        START = 3056,
        START_TIME = 19127,
        OP_CHECK = 19077,
        OP = 4002,
        PRINTED = 1013,
        STAT = 19044,
        EXPORT = 3179,
        BALANCE = 19019
    };

    void SetUp() override
    {
        // The base comes first: the inserts refer to its rooms, and the cellpopedom rows are
        // selected from its cells.
        RefundFixture::SetUp();
        // Inside every default window: from yesterday at this time to now.
        const CString t = Yesterday() + " 23:59:59";
        // The fee rows that are neither void nor old add up to 330.5: operator 12 has 100 + 100 +
        // 10 + 15 = 225, operator 13 has 50.5 + 25 + 30 = 105.5. P3, P4 and RF2 carry amounts of
        // their own (999, 7 and 5), so counting one by mistake shifts a total visibly.
        const CString sql =
            "insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into operatorpopedom (id, pid, name, username, isstop) values ('13', '0', 'li', '李会计', '0');"
            "insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, chargetime, opid, ownerid, "
            "style, pid, isblank, isp) values "
            "('P1', '物业管理费', 'A01-3-1-0101', '2020', '1', '100', '#', '12', 'O1', '物业费', '', '0', '否'), "
            "('P2', '物业管理费', 'A01-4-1-0101', '2020', '1', '50.5', '#', '13', '', '物业费', '', '0', '是'), "
            "('P3', '物业管理费', 'A01-3-1-0101', '2020', '2', '999', '#', '12', 'O1', '物业费', '', '1', '否'), "
            "('P4', '物业管理费', 'A01-3-1-0101', '2020', '3', '7', '2001-01-01 08:00:00', '12', 'O1', '物业费', '', "
            "'0', '否'), "
            "('P5', '车位费', 'A01-3-1-0101', '2020', '1', '100', '#', '12', 'O1', '车位费', 'P-01', '0', '否');"
            "insert into othercharge (id, roomid, name, charge, chargetime, opid, ownerid, isblank, isp) values "
            "('H1', 'A01-3-1-0102', '卫生费', '10', '#', '12', 'K1', '0', '否');"
            "insert into watandele (id, roomid, type, name, charge, chargetime, opid, ownerid, isblank, isp) values "
            "('W1', 'A01-3-1-0101', '水表', '冷水', '25', '#', '13', 'O1', '0', '否');"
            "insert into oncecharge (id, roomid, name, charge, chargetime, opid, ownerid, isblank, isp) values "
            "('N1', 'B02-5-1-0101', '维修费', '15', '#', '12', '', '0', '否');"
            "insert into buycharge (id, roomid, type, name, charge, chargetime, reopid, isblank, isp) values "
            "('B1', 'A01-4-1-0101', '电表', '照明电', '30', '#', '13', '0', '否');"
            "insert into fitmentapply (id, pid, chargedate, ownerensure, ownerensurepb, oedate, opid, isblank, isp) "
            "values ('F1', 'R1', '#', '1000', '400', '#', '12', '0', '否');"
            "insert into refundment (id, roomid, ownerid, redate, opid, isp, isblank) values "
            "('RF1', 'A01-3-1-0101', 'O1', '#', '12', '否', '0'), ('RF2', 'A01-3-1-0101', 'O1', '#', '12', '否', '1');"
            "insert into refundmentc (id, pid, name, charge, belongdate) values "
            "('RC1', 'RF1', '物业管理费', '20.25', '2020-01-01'), ('RC2', 'RF2', '物业管理费', '5', '2020-01-01')";
        CString filled = sql;
        // The quotes are part of the search text, so only values that are exactly '#' become the
        // time. All the rows filled in this way share one moment.
        filled.Replace("'#'", "'" + t + "'");
        Run(filled);
    }

    static CString Yesterday()
    {
        // The last argument steps the day back by one, so the date is worked out at run time and
        // the rows never grow too old for the window.
        return CStringHelper::GetDate(CStringHelper::TimeToString(CTime::GetCurrentTime(), 0), 0, 0, -1);
    }
    static void UncheckAll(CTreeCtrl& tree)
    {
        // Walks the root items as siblings, so a tree with several roots is cleared completely.
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            SetTreeCheck(tree, item, FALSE);
    }
    static void SetTreeCheck(CTreeCtrl& tree, HTREEITEM item, BOOL check)
    {
        // Sets the item itself and then recurses into its children, so the result doesn't depend
        // on the form passing a parent's check down.
        tree.SetCheck(item, check);
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            SetTreeCheck(tree, child, check);
    }
    // The summary rows with their labels.
    static std::vector<CString> Summary(const std::vector<CString>& depositLabels, const std::vector<CString>& values)
    {
        // The order is fixed: collected, refunded, the deposit labels as given, then the balance.
        // values is read by the same index without a check and needs one entry per label, so two
        // deposit labels call for five values.
        std::vector<CString> labels = {"收费合计", "退费合计"};
        labels.insert(labels.end(), depositLabels.begin(), depositLabels.end());
        labels.push_back("结存额");
        std::vector<CString> rows;
        // Five columns joined by "|": the label in column 0 and the value in column 2, the others
        // empty. ExpectList reads the closing rows in the same form.
        for (size_t i = 0; i < labels.size(); ++i)
            rows.push_back(labels[i] + "||" + values[i] + "||");
        return rows;
    }
    // The procedure rows (numbered from 1, in the order of the database's
    // collation of names), the blank row and the summary rows.
    static void ExpectList(CListCtrl& list, std::vector<CString> rows, const std::vector<CString>& summary)
    {
        std::vector<CString> shown;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            CString text;
            // Columns 1 to 4 only, so an expected procedure row has four fields and leaves out its
            // number.
            for (int column = 1; column < 5; ++column)
                text += (column > 1 ? "|" : "") + list.GetItemText(row, column);
            // Numbers are checked here, by position, before sorting moves the texts. From the
            // blank row on, column 0 holds a label or nothing and becomes part of the text.
            if (row < static_cast<int>(rows.size()))
                EXPECT_EQ(list.GetItemText(row, 0), CStringHelper::IntToString(row + 1));
            else
                text = list.GetItemText(row, 0) + "|" + text;
            shown.push_back(text);
        }
        // Sorts only the procedure rows, so their order is free while the blank and summary rows
        // must stand in place. The min keeps the range valid when the list is shorter than
        // expected.
        std::sort(shown.begin(), shown.begin() + std::min(shown.size(), rows.size()));
        std::sort(rows.begin(), rows.end());
        std::vector<CString> expected = rows;
        expected.push_back("||||");
        expected.insert(expected.end(), summary.begin(), summary.end());
        EXPECT_EQ(shown, expected);
    }
    // The export writes a workbook.
    void ExpectExport(CDialog& dialog)
    {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "fee-balance";
        // A workbook left by an earlier run would otherwise satisfy the size check.
        std::filesystem::remove(file.string() + ".xlsx");
        // Both answers are set before the click, as the export asks while the click is being
        // handled. The name is given without its extension; the workbook is looked for with .xlsx
        // added.
        seam.AnswerFileDialog(CString(file.string().c_str()));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, EXPORT);
        // file_size throws when the file doesn't exist, so a missing workbook fails the test as an
        // empty one does.
        EXPECT_GT(std::filesystem::file_size(file.string() + ".xlsx"), 0u);
    }
};

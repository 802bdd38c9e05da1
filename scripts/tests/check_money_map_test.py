#!/usr/bin/env python3
"""Tests of scripts/check-money-map: over small trees made in a temporary folder, and over this tree with its
money table edited."""
import contextlib
import importlib.machinery
import importlib.util
import io
import pathlib
import re
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "check-money-map"


def load_script():
    loader = importlib.machinery.SourceFileLoader("check_money_map", str(SCRIPT))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


check = load_script()

TABLE_HEAD = """# The library

## Dialogs that write money

| dialog (the handler that writes) | write function (file) | window-free tests |
|---|---|---|
"""
PAY_ROW = "| `pay/CPayDlg` (`OnSave`, `OnVoid`): fees | `SavePay`, `VoidPay` (`pay/PayWrites`) | `PayWritesTest` |\n"

# A library of one folder: the fee dialog writes through PayWrites, which its window-free test calls; the about
# box writes only what is not money.
TREE = {
    "platform/afx/win/Wnd.h": "class CWnd {\n};\n",
    "platform/afx/win/Dialog.h": '#include "Wnd.h"\nclass CDialog : public CWnd {\n};\n',
    "estatecore/core/tests/AccountSetFixture.h": "class AccountSetFixture : public NewAccountSet {\n};\n",
    "estatecore/core/tests/DialogFixture.h": """#include "AccountSetFixture.h"
class DialogFixture : public AccountSetFixture {
protected:
    static void Click(CDialog& dialog, int id);
    UiSeam seam;
};
""",
    "estatecore/pay/PayWrites.cpp": """#include "estatecore/pay/PayWrites.h"

namespace {

CString FeeStatement(const PayForm& form)
{
    CString sql;
    sql.Format("insert into propertyfee (id, roomid) "
               "values ('%s', '%s')", DoubleQuotes(form.id), DoubleQuotes(form.room));
    return sql;
}

}  // namespace

Notice SavePay(const PayForm& form)
{
    return Written(FeeStatement(form));
}

Notice VoidPay(const CString& id)
{
    CString sql;
    sql.Format("update [propertyfee] set isblank = 1 where id = '%s'", DoubleQuotes(id));
    return Written(sql);
}

Notice ClearPays()
{
    return Written("delete from propertyfee");
}
""",
    "estatecore/pay/CPayDlg.h": """#include "platform/afx/win/Dialog.h"
class CPayDlg : public CDialog {
    void OnSave();
    void OnVoid();
    void OnHelp();
    void Store(const PayForm& form);
};
""",
    "estatecore/pay/CPayDlg.cpp": """#include "estatecore/pay/CPayDlg.h"

void CPayDlg::OnSave()
{
    PayForm form;
    GetDlgItemText(3001, form.room);
    Store(form);
}

void CPayDlg::Store(const PayForm& form)
{
    if (const Notice refusal = SavePay(form))
        ShowNotice(this, refusal);
}

void CPayDlg::OnVoid()
{
    ShowNotice(this, VoidPay(m_id));
}

void CPayDlg::OnHelp()
{
    MessageBox("select * from propertyfee");
}
""",
    "estatecore/pay/CAboutDlg.h": "class CAboutDlg : public CDialog {\n};\n",
    "estatecore/pay/CAboutDlg.cpp": """void CAboutDlg::OnSave()
{
    CAdoUtil::ExecuteNonQuerySql("update estate set name = 'x'; update config set va = 'blue' where name = 'skin'");
}
""",
    "estatecore/pay/tests/PayWritesTest.cpp": """#include "estatecore/core/tests/AccountSetFixture.h"

namespace {

class PayWritesTest : public AccountSetFixture {
protected:
    static Notice Save(const char* room) { return SavePay({"P1", room}); }
};

TEST_F(PayWritesTest, SavesTheFee)
{
    EXPECT_FALSE(Save("0101"));
}

TEST_F(PayWritesTest, VoidsTheFee)
{
    EXPECT_FALSE(VoidPay("P1"));
}

}  // namespace
""",
    "estatecore/pay/tests/CPayDlgTest.cpp": """#include "estatecore/core/tests/DialogFixture.h"

namespace {

class PayFixture : public DialogFixture {
};

using PayDialogTest = PayFixture;

TEST_F(PayDialogTest, SavesTheFee)
{
    EXPECT_FALSE(SavePay({"P1", "0101"}));
}

TEST(PayFormTest, SavesTheFee)
{
    CPayDlg dialog;
    dialog.OnSave();
    EXPECT_FALSE(SavePay({"P1", "0101"}));
}

}  // namespace
""",
}


class SmallTreeTest(unittest.TestCase):
    def faults(self, rows=PAY_ROW, **files):
        """The faults the check finds in TREE with FILES added and the table of ROWS."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            contents = dict(TREE, **{path.replace("__", "/"): text for path, text in files.items()})
            contents["estatecore/README.md"] = TABLE_HEAD + rows
            for path, text in contents.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = check.main(root)
            faults = output.getvalue().splitlines() if status else []
            self.assertEqual(status != 0, bool(faults))
            return faults

    def assertFault(self, faults, *parts):
        self.assertTrue(any(all(part in fault for part in parts) for fault in faults),
                        "no fault with %s in:\n%s" % (parts, "\n".join(faults)))

    def test_the_true_tree_passes(self):
        self.assertEqual(self.faults(), [])

    def test_a_deleted_row_leaves_its_dialog_writing_money_without_one(self):
        faults = self.faults(rows="| `pay/CAboutDlg`: none | `ClearPays` (`pay/PayWrites`) | none |\n")
        self.assertFault(faults, "estatecore/pay/CPayDlg writes money and has no row",
                         "CPayDlg::Store calls SavePay (pay/PayWrites)", "CPayDlg::OnVoid calls VoidPay")
        self.assertFalse(any("CAboutDlg writes money" in fault for fault in faults))

    def test_a_swapped_write_function_fails_the_handler_and_the_test_that_call_the_other(self):
        faults = self.faults(rows=PAY_ROW.replace("`SavePay`", "`ClearPays`"))
        self.assertFault(faults, "row pay/CPayDlg", "CPayDlg::OnSave calls none of the row's write functions")
        self.assertFault(faults, "test PayWritesTest.SavesTheFee calls none of the row's write functions")
        self.assertEqual(len(faults), 2, faults)

    def test_a_test_that_opens_a_dialog_or_runs_under_a_dialog_fixture_fails(self):
        cases = [
            ("PayFormTest", "test PayFormTest.SavesTheFee uses the dialog CPayDlg"),
            ("PayDialogTest.SavesTheFee", "test PayDialogTest.SavesTheFee runs under a dialog fixture"),
        ]
        for named, fault in cases:
            with self.subTest(named):
                faults = self.faults(rows=PAY_ROW.replace("`PayWritesTest`", "`PayWritesTest`, `%s`" % named))
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith("estatecore/README.md:7: row pay/CPayDlg: " + fault), faults)

    def test_a_handler_that_writes_nothing_fails(self):
        faults = self.faults(rows=PAY_ROW.replace("`OnVoid`", "`OnVoid`, `OnHelp`"))
        self.assertEqual(faults, ["estatecore/README.md:7: row pay/CPayDlg: CPayDlg::OnHelp calls none of the "
                                  "row's write functions (SavePay, VoidPay): name in the write column the function "
                                  "it writes through, with its file, or take the handler out of the row"])

    def test_a_row_of_handlers_that_write_their_own_statements(self):
        about = "| `pay/CAboutDlg` (`OnSave`): the options | none: its handlers write their own statements | %s |\n"
        writing = """void CAboutDlg::OnSave()
{
    CAdoUtil::ExecuteNonQuerySql("update config set va = '2' where name = 'DIGIT'");
}
"""
        cases = [
            ("a handler writing money itself holds", writing, "none", None),
            ("a handler writing no money fails", TREE["estatecore/pay/CAboutDlg.cpp"], "none",
             "CAboutDlg::OnSave writes no money table by its own statements"),
            ("a handler writing through a function of its folder fails", "void CAboutDlg::OnSave()\n{\n"
             "    VoidPay(m_id);\n}\n", "none", "CAboutDlg::OnSave writes no money table by its own statements"),
            ("a test named fails", writing, "`PayWritesTest`", "names tests, but its handlers write their own"),
        ]
        for what, source, tests, fault in cases:
            with self.subTest(what):
                faults = self.faults(rows=PAY_ROW + about % tests, **{"estatecore__pay__CAboutDlg.cpp": source})
                if fault is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertFault(faults, "README.md:8: row pay/CAboutDlg: " + fault)

    def test_names_that_do_not_exist_fail(self):
        cases = [
            (PAY_ROW.replace("`OnVoid`", "`OnPrint`"), "no definition of CPayDlg::OnPrint"),
            (PAY_ROW.replace("`VoidPay`", "`VoidPays`"), "no definition of VoidPays in estatecore/pay/PayWrites.cpp"),
            (PAY_ROW.replace("`PayWritesTest`", "`PayWritesTest.Prints`"), "no test PayWritesTest.Prints"),
            (PAY_ROW.replace("pay/PayWrites", "pay/PayWriting"), "no file estatecore/pay/PayWriting.cpp"),
        ]
        for rows, fault in cases:
            with self.subTest(fault):
                self.assertFault(self.faults(rows=rows), fault)

    def test_each_way_a_window_writes_money_needs_a_row(self):
        dialog = "class {0} : public CDialog {{\n}};\n"
        cases = [
            ("a statement of its own", "CRateDlg", """void CRateDlg::OnSave()
{
    CString sql;
    sql.Format("UPDATE chargeitem SET unitprice = '%s' WHERE name = '%s'", price, name);
    CAdoUtil::ExecuteNonQuerySql(sql);
}
""", "CRateDlg::OnSave writes chargeitem"),
            ("a table put into its statement", "CRateDlg", """void CRateDlg::Renumber()
{
    for (const char* table : {"usercharge", "estate"}) {
        sql.Format("UPDATE %s SET roomid = '%s'", table, room);
        Run(sql);
    }
}
""", "CRateDlg::Renumber writes usercharge"),
            ("a setting the arrears service reads", "CRateDlg", """void CRateDlg::OnSave()
{
    Run("update config set va = '2' where name = 'DIGIT'");
}
""", "CRateDlg::OnSave writes config"),
            ("a window-free function two calls away", "CRateDlg", """void CRateDlg::OnSave()
{
    Tidy(m_room);
}
""", "CRateDlg::OnSave calls Tidy (pay/PayHelpers)"),
            ("its register layout", "CMeterDlg", """namespace {

ListFormLayout MeterLayout()
{
    return {4001, "表号", {{4002, "NUM"}}, 0, "WATANDELENUM"};
}

}  // namespace

CMeterDlg::CMeterDlg(CWnd* parent) : CListFormDlg(4000, MeterLayout(), parent) {}
""", "its register layout names the table watandelenum"),
        ]
        helpers = "void Tidy(const CString& room)\n{\n    Clear(room);\n}\n\nvoid Clear(const CString& room)\n{\n" \
                  "    VoidPay(room);\n}\n"
        for what, name, source, fault in cases:
            with self.subTest(what):
                faults = self.faults(**{"estatecore__pay__%s.h" % name: dialog.format(name),
                                        "estatecore__pay__%s.cpp" % name: source,
                                        "estatecore__pay__PayHelpers.cpp": helpers})
                self.assertEqual(faults, ["estatecore/pay/%s writes money and has no row: %s. %s"
                                          % (name, fault, check.ADD_A_ROW)])


class ThisTreeTest(unittest.TestCase):
    """The money table of this tree, edited: each edit adds the faults it must."""

    @classmethod
    def setUpClass(cls):
        cls.tree = check.Tree(check.ROOT)
        cls.lines = (cls.tree.library / "README.md").read_text().splitlines()
        cls.before = cls.faults(cls.lines)

    @classmethod
    def faults(cls, lines):
        """The faults of the table in LINES, without the line numbers, which an edit moves."""
        return {re.sub(r"README\.md:\d+:", "README.md:", fault) for fault in check.table_faults(cls.tree, lines)}

    def added(self, edit):
        lines = [edited for edited in map(edit, self.lines) if edited is not None]
        self.assertNotEqual(lines, self.lines)
        return sorted(self.faults(lines) - self.before)

    def test_a_deleted_row_is_missed(self):
        added = self.added(lambda line: None if line.startswith("| `charges/CWarnSetDlg`") else line)
        self.assertEqual(len(added), 1, added)
        self.assertIn("estatecore/charges/CWarnSetDlg writes money and has no row: CWarnSetDlg::Save calls "
                      "SaveWarning (charges/ChargeItemWrites)", added[0])

    def test_a_write_function_named_in_place_of_another_fails_its_handler_and_tests(self):
        added = self.added(lambda line: line.replace("`SavePurchases` (", "`SaveOnceCharge` (")
                           if line.startswith("| `collection/CBuyCardInPutDlg`") else line)
        self.assertTrue(added and all("row collection/CBuyCardInPutDlg" in fault for fault in added), added)
        self.assertTrue(any("CBuyCardInPutDlg::Save calls none of the row's write functions" in f for f in added))
        self.assertTrue(any("test PurchaseWritesTest.AddsPurchasesAndChangesListedOnes calls none" in f
                            for f in added))

    def test_a_dialog_test_named_as_window_free_fails(self):
        added = self.added(lambda line: line.replace("`WageWritesTest`", "`WageWritesTest`, `CWageChargeDlgTest`")
                           if line.startswith("| `stockstaff/CWageChargeDlg`") else line)
        self.assertTrue(any("CWageChargeDlgTest" in fault and "runs under a dialog fixture" in fault
                            for fault in added), added)


if __name__ == "__main__":
    unittest.main()

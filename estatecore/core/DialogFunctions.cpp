/*
 * Helpers shared by the dialogs: they limit and check edits, fill trees and combo boxes from
 * queries, read check marks back, and convert amounts between text and number. Tree items and
 * combo entries carry an id as item data, written through CItemTexts::Keep and read through
 * CItemTexts::Of. The estate tree has fixed levels of root, estate, building and cell; the code
 * that fills it and the code that collects the checked cells both depend on them.
 */
#include "estatecore/core/DialogFunctions.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/ListLayout.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/listkit/CSortListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "viewkit/CViewKitHelper.h"

namespace {

// The dialog's child edits that are bound to edit members, in child order.
template <typename Visit>
bool ForEachBoundEdit(CDialog* dialog, Visit visit)
{
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        // Finds only windows with a lasting C++ object, so an edit that no member is attached to
        // is passed over. A visit that returns false ends the walk and becomes the result.
        CWnd* bound = CWnd::FromHandlePermanent(child->m_hWnd);
        if (bound && bound->IsKindOf(RUNTIME_CLASS(CEdit)) && !visit(static_cast<CEdit*>(bound)))
            return false;
    }
    return true;
}

void SelectAllAndFocus(CWnd* edit)
{
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(EM_SCROLLCARET);
    edit->SetFocus();
}

// "''" and then "'text'" for every text.
template <typename Texts>
CString QuotedListAfterEmpty(const Texts& texts)
{
    // Starting with an empty literal keeps the list valid inside IN (...) when nothing is checked.
    // Texts A and B give '','A','B'; the trim removes only the last separator, since a comma
    // inside a text is shielded by its closing quote.
    CString list = "'',";
    for (const CString& text : texts)
        list += "'" + DoubleQuotes(text) + "',";
    list.TrimRight(',');
    return list;
}

}  // namespace

// Reaches only edits already bound, so it belongs after the base OnInitDialog. A field that needs
// more than 40 characters raises its own limit afterwards.
BOOL SetEditLimit(CDialog* dialog)
{
    ForEachBoundEdit(dialog, [](CEdit* edit) {
        edit->SendMessage(EM_LIMITTEXT, 40);
        return true;
    });
    return TRUE;
}

// Stops at the first edit holding an apostrophe, so the operator sees one message and lands in the
// field to correct.
BOOL IsEditLegit(CDialog* dialog)
{
    return ForEachBoundEdit(dialog,
                            [](CEdit* edit) {
                                CString text;
                                edit->GetWindowText(text);
                                if (text.Find('\'') < 0)
                                    return true;
                                AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
                                SelectAllAndFocus(edit);
                                return false;
                            })
               ? TRUE
               : FALSE;
}

BOOL CheckNumberEdit(CWnd* edit)
{
    CString text;
    edit->GetWindowText(text);
    if (text.IsEmpty()) {
        // An empty field is accepted as zero, and the 0 is written into the control so that a
        // later read finds a number.
        edit->SetWindowText("0");
        return TRUE;
    }
    if (CStringHelper::IsNumber(text))
        return TRUE;
    AfxMessageBox("请输入正确的数值!", MB_ICONINFORMATION);
    SelectAllAndFocus(edit);
    return FALSE;
}

void EnableEditCheck(CEdit* edit, BOOL enable)
{
    edit->EnableWindow(enable);
    if (enable)
        edit->SetFocus();
    else
        edit->SetWindowText("");
}

void OnTreeCheckClick(CTreeCtrl* tree, HTREEITEM item, BOOL select)
{
    BOOL check = tree->GetCheck(item);
    if (select) {
        tree->SelectItem(item);
        // With select set, the item is selected and its mark is turned over: an unchecked item
        // passes TRUE down to SetAllCheck. Without it, the mark is taken as it stands.
        check = !check;
    }
    CViewKitHelper::SetAllCheck(tree, item, check);
}

HTREEITEM ItemUnderCursor(CTreeCtrl* tree)
{
    CPoint point;
    GetCursorPos(&point);
    // The cursor position is in screen coordinates, while HitTest expects those of the tree.
    tree->ScreenToClient(&point);
    return tree->HitTest(point);
}

void CheckRootItems(CTreeCtrl* tree, BOOL check)
{
    for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item))
        tree->SetCheck(item, check);
}

void FillEstateTree(CTreeCtrl* tree, CItemTexts& texts, int check, BOOL expand, int depth)
{
    HTREEITEM root = tree->InsertItem("所有管理区域", TVI_ROOT, TVI_LAST);
    tree->SetCheck(root, check);
    // The root's id is the wildcard that the LIKE conditions understand, so the same text also
    // asks for the estates under any parent.
    tree->SetItemData(root, texts.Keep("%"));
    const UINT expandCode = expand ? TVE_EXPAND : TVE_COLLAPSE;
    FillEstateTreeNode("%", "ESTATE", root, tree, texts, check, expandCode, depth);
    tree->Expand(root, expandCode);
}

void FillEstateTreeNode(CString parentId, CString table, HTREEITEM parent, CTreeCtrl* tree, CItemTexts& texts,
                        int check, UINT expandCode, int depth)
{
    CString sql;
    // Cells are limited to those the current operator may view. Estates and buildings are not
    // filtered, so a building can appear with no cells below it.
    if (table.CompareNoCase("CELL") == 0) {
        sql.Format("SELECT NAME, ID FROM CELL WHERE ID IN(SELECT CELLID FROM CELLPOPEDOM WHERE OPERAT = 'L' AND "
                   "OPID = '%s') AND PID like '%s'",
                   DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()), DoubleQuotes(parentId));
    } else {
        // The table name goes into the statement unquoted, so it must be a fixed name and not
        // entered text.
        sql.Format("SELECT NAME,ID FROM %s WHERE PID like '%s'", table, DoubleQuotes(parentId));
    }
    CString next;
    // Chooses the level below: depth 1 stops at estates, 2 adds buildings, 3 adds cells. Larger
    // values change nothing, because cells have no next level.
    if (table.CompareNoCase("ESTATE") == 0 && depth >= 2)
        next = "BUILDING";
    else if (table.CompareNoCase("BUILDING") == 0 && depth >= 3)
        next = "CELL";

    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return;
    for (; !records.IsEOF(); records.MoveNext()) {
        const CString id = records.GetCollectStr(1);
        HTREEITEM item = tree->InsertItem(records.GetCollectStr(0), parent, TVI_LAST);
        tree->SetCheck(item, check);
        if (!next.IsEmpty())
            FillEstateTreeNode(id, next, item, tree, texts, check, expandCode, depth);
        tree->SetItemData(item, texts.Keep(id));
        // Follows the recursion because a tree item without children cannot be expanded.
        tree->Expand(item, expandCode);
    }
    records.CloseConnection();
}

void FillComboWithAll(CString query, CComboBox* combo, CItemTexts& texts, BOOL withAll)
{
    CViewKitHelper::DeleteCmbAllItems(combo);
    if (withAll)
        combo->SetItemData(combo->AddString("全部"), texts.Keep("%"));
    CAdoRecordSet records;
    if (!query.IsEmpty() && CAdoUtil::ExecuteQuery(query, records)) {
        // The data is set at the index AddString returns, since a sorted combo box may place the
        // entry anywhere.
        for (; !records.IsEOF(); records.MoveNext())
            combo->SetItemData(combo->AddString(records.GetCollectStr(0)), texts.Keep(records.GetCollectStr(1)));
        records.CloseConnection();
    }
    if (combo->GetCount() > 0)
        combo->SetCurSel(withAll ? combo->FindStringExact(-1, "全部") : 0);
}

std::vector<CString> CheckedRootNames(CTreeCtrl* tree)
{
    std::vector<CString> names;
    for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item)) {
        if (tree->GetCheck(item))
            names.push_back(tree->GetItemText(item));
    }
    return names;
}

CString GetCheckedRootNames(CTreeCtrl* tree)
{
    return QuotedListAfterEmpty(CheckedRootNames(tree));
}

std::vector<CString> CheckedCellIds(CTreeCtrl* tree)
{
    std::vector<CString> ids;
    HTREEITEM root = tree->GetRootItem();
    // Goes down exactly three levels below the first root item and looks only at the cells' own
    // marks. A checked building adds nothing by itself, and a tree filled with a depth below 3
    // gives no ids.
    for (HTREEITEM estate = root ? tree->GetChildItem(root) : nullptr; estate;
         estate = tree->GetNextSiblingItem(estate)) {
        for (HTREEITEM building = tree->GetChildItem(estate); building; building = tree->GetNextSiblingItem(building)) {
            for (HTREEITEM cell = tree->GetChildItem(building); cell; cell = tree->GetNextSiblingItem(cell)) {
                if (tree->GetCheck(cell))
                    ids.push_back(CItemTexts::Of(tree->GetItemData(cell)));
            }
        }
    }
    return ids;
}

CString GetCheckedCellIDs(CTreeCtrl* tree)
{
    return QuotedListAfterEmpty(CheckedCellIds(tree));
}

void SetSortListHeader(CSortListCtrl* list, CString titles, int width)
{
    list->SetHeadings(SortListHeadings(titles, width));
    list->LoadColumnInfo();
}

void SplitToArray(CString list, CStringArray& pieces)
{
    // Ends only when DismemberCString has used up the list. Pieces are stored from index 0 without
    // clearing the array, so the caller should pass an empty one.
    for (int index = 0; !list.IsEmpty(); ++index) {
        CString piece;
        CStringHelper::DismemberCString(piece, list, ",");
        pieces.SetAtGrow(index, piece);
    }
}

CString TextOf(const CWnd* dialog, int id)
{
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
}

CString WithoutCommas(CString amount)
{
    // Works on its own copy, so the caller's text keeps its separators: 1,234.50 becomes 1234.50.
    amount.Remove(',');
    return amount;
}

long double AmountOf(const CString& amount)
{
    return CStringHelper::atold(WithoutCommas(amount));
}

CString AmountText(long double value)
{
    return CStringHelper::FormateFloat(value, -1);
}

// Unlike AmountOf, leaves commas in place, so it is meant for text without thousands separators.
double NumberOf(const CString& text)
{
    return static_cast<double>(CStringHelper::atold(text));
}

#pragma once
// Functions every business dialog shares: edit guards, the area tree and
// combo fillers, IN-lists from checked tree items, list headings and
// printing, and text helpers.

#include "estatecore/core/ItemTexts.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/rowgate/SqlText.h"

#include <vector>

class CComboBox;
class CDialog;
class CEdit;
class CListCtrl;
class CSortListCtrl;
class CWnd;

// Limits the dialog's edits bound to edit members to 40 characters.
BOOL SetEditLimit(CDialog* dialog);
// Refuses a single quote in any edit bound to an edit member: tells the
// operator, selects that edit's text and answers FALSE.
BOOL IsEditLegit(CDialog* dialog);
// An empty edit becomes "0"; any other text must be a number.
BOOL CheckNumberEdit(CWnd* edit);
// Enables and focuses the edit, or disables and empties it.
void EnableEditCheck(CEdit* edit, BOOL enable);

// Gives the item and everything below it one check state: the opposite of
// its own for a click (which also selects it), else its own.
void OnTreeCheckClick(CTreeCtrl* tree, HTREEITEM item, BOOL select);
// The item under the mouse pointer (null: none), the one a click on the tree hit.
HTREEITEM ItemUnderCursor(CTreeCtrl* tree);
// Gives every top-level item the check state.
void CheckRootItems(CTreeCtrl* tree, BOOL check);
// The area tree: "所有管理区域", estates, buildings (depth 2) and the cells
// the operator may view (depth 3). Each item's id, kept by texts, is its data.
void FillEstateTree(CTreeCtrl* tree, CItemTexts& texts, int check, BOOL expand, int depth);
void FillEstateTreeNode(CString parentId, CString table, HTREEITEM parent, CTreeCtrl* tree, CItemTexts& texts,
                        int check, UINT expandCode, int depth);
// Fills the combo from a (text, id) query, with a first "全部" ("%") item on request.
void FillComboWithAll(CString query, CComboBox* combo, CItemTexts& texts, BOOL withAll);

// The texts of the checked top-level items.
std::vector<CString> CheckedRootNames(CTreeCtrl* tree);
// The ids of the checked cells of the area tree.
std::vector<CString> CheckedCellIds(CTreeCtrl* tree);
// "''" followed by the quoted texts of the checked top-level items.
CString GetCheckedRootNames(CTreeCtrl* tree);
// "''" followed by the quoted ids of the checked cells of the area tree.
CString GetCheckedCellIDs(CTreeCtrl* tree);

// Gives the sortable list its columns, every one of the width.
void SetSortListHeader(CSortListCtrl* list, CString titles, int width);

// Prints the rows of a report list on the printer the operator picks: one
// line of column titles, each column as wide as its title, longer texts
// broken over several lines. FALSE when cancelled or the columns do not fit.
BOOL PrintListCtrl(CListCtrl* list);

// Shows the bill dialog for the charge rows of the query (modes 1049 receipt,
// 1050 refund note, 1051 dunning note), or with direct set prints the bills
// of a bill query again without it; the dialog's result. Defined beside the
// dialog, in bills/.
int ShowPrintDlg(CString query, BOOL direct, int mode, CString payment, int nonBusiness);

// Splits a comma list into the array from index 0; the array grows to hold
// every piece.
void SplitToArray(CString list, CStringArray& pieces);

// The text of the dialog's control; "" when it has no such control.
CString TextOf(const CWnd* dialog, int id);
// An amount as a list shows it ("1,234.50") without its thousands commas.
CString WithoutCommas(CString amount);
// The number of an amount as a list shows it.
long double AmountOf(const CString& amount);
// An amount for a report list, with the decimals it has.
CString AmountText(long double value);
// The number of a typed or listed text, as a double.
double NumberOf(const CString& text);

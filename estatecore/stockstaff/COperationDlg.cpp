/*
 * Keeps the goods catalogue: lists GOODSDATA, edits one goods item in a form and hands the clicked
 * item's code, name and price to other dialogs through statics. LoadList fills the list and
 * m_listed together, and deletes and changes are built from the values kept there. m_bEdit decides
 * what the two main buttons do: add and modify outside an edit, save and cancel during one.
 * Leaving an edit by a list click or by closing goes through AskSave.
 */
#include "estatecore/stockstaff/COperationDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/stockstaff/StockEnumerations.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_CODE = 3005,
    IDC_NAME = 3006,
    IDC_SORT = 3007,
    IDC_UNIT = 3008,
    IDC_SPEC = 3009,
    IDC_PRICE = 3010,
    IDC_MAXSTOCK = 3013,
    IDC_MINSTOCK = 3014,
    IDC_REMARK = 3015,
    IDC_ADD = 3001,
    IDC_DELETE = 3002,
    IDC_MODIFY = 3004
};

// The SORT and UNIT boxes are left out because they need other calls than an edit does.
const int kEdits[] = {IDC_CODE, IDC_NAME, IDC_SPEC, IDC_PRICE, IDC_MINSTOCK, IDC_MAXSTOCK, IDC_REMARK};

// The catalogue's columns in the list's order; a listed goods row is found by all of them as read.
const RegisterTable kGoods{"GOODSDATA",
                           {"CODENAME", "NAME", "SORT", "UNIT", "SPEC", "UNITPRICE", "MINSTOCK", "MAXSTOCK", "REMARK"}};
const RegisterAction kGoodsSave{"保存失败！", "保存"};
const RegisterAction kGoodsRemoval{"删除失败！", "删除"};

// The price in its one written form: "%f" without trailing zeros and point.
CString CanonicalPrice(const CString& typed)
{
    // Zeros go before the point, so 12.500000 becomes 12.5 and 3.000000 becomes 3. Trimming both
    // characters in one call would turn 10.000000 into 1.
    CString text = CStringHelper::FormateFloat(CStringHelper::atold(typed), -2);
    text.TrimRight("0");
    text.TrimRight(".");
    return text;
}

}  // namespace

CString COperationDlg::m_strCodeName;
CString COperationDlg::m_strName;
CString COperationDlg::m_strUnitPrice;

BEGIN_MESSAGE_MAP(COperationDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(3003, OnClose3003)
    ON_EN_KILLFOCUS(IDC_PRICE, OnKillfocusUnitPrice)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void COperationDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL COperationDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    for (int id : kEdits)
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(40);
    // Both boxes must be filled before initDlg, which selects their first entry.
    FillEnumeration(static_cast<CComboBox*>(GetDlgItem(IDC_SORT)), "物资类别");
    FillEnumeration(static_cast<CComboBox*>(GetDlgItem(IDC_UNIT)), "单位");
    CViewKitHelper::FillListHeader(&m_list, "物资代号,名称,物资类别,计量单位,规格,单价,库存下限,库存上限,备注", 80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    initDlg();
    return TRUE;
}

void COperationDlg::SetCaptions(const char* add, const char* modify)
{
    SetDlgItemText(IDC_ADD, add);
    SetDlgItemText(IDC_MODIFY, modify);
}

// Also serves as the cancel of an edit: it empties the form and reads the list again.
void COperationDlg::initDlg()
{
    EnableForm(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetCaptions("增  加", "修  改");
    for (int id : kEdits)
        SetDlgItemText(id, "");
    for (int id : {IDC_SORT, IDC_UNIT})
        static_cast<CComboBox*>(GetDlgItem(id))->SetCurSel(0);
    GetDlgItem(IDC_CODE)->SetFocus();
    LoadList();
}

// Starts or ends an edit, changing m_bEdit together with the controls. IDC_MODIFY follows the form
// because it is the cancel button during an edit.
void COperationDlg::EnableForm(BOOL enable)
{
    m_bEdit = enable;
    for (int id : kEdits)
        GetDlgItem(id)->EnableWindow(enable);
    for (int id : {IDC_SORT, IDC_UNIT, IDC_MODIFY})
        GetDlgItem(id)->EnableWindow(enable);
}

void COperationDlg::LoadList()
{
    m_list.DeleteAllItems();
    m_listed.clear();
    CAdoRows rows;
    // The columns must come in the order of kGoods and of the list titles, because the row is
    // stored as read and used by position.
    CAdoUtil::ReadRows("SELECT CODENAME,NAME, SORT,UNIT,SPEC,UNITPRICE,MINSTOCK,MAXSTOCK, REMARK FROM GOODSDATA", rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (int column = 1; column < 9; ++column)
            m_list.SetItemText(index, column, row[static_cast<size_t>(column)]);
        m_listed.push_back({"", row});
        // The size after the push is the place plus one: the first row gets 1 and leads to
        // m_listed[0]. That leaves 0 to mean a row without stored values.
        m_list.SetItemData(index, m_listed.size());
    }
}

CString COperationDlg::GoodsName(int row) const
{
    return "物资“" + m_list.GetItemText(row, 0) + "”";
}

// The delete of the goods row while it is as the list read it.
RegisterStatement COperationDlg::DeleteListed(int row) const
{
    // The stored values are found by item data, not by row number, because OnDeleteButton removes
    // list rows but leaves m_listed as it is. When the first of three rows is gone, the new row 0
    // still carries 2 and leads to m_listed[1]. A row without a valid place gets a statement that
    // matches nothing.
    const DWORD_PTR place = row < 0 ? 0 : m_list.GetItemData(row);
    const CString sql = place == 0 || place > m_listed.size() ? CString("DELETE FROM GOODSDATA WHERE 1 = 0")
                                                              : DeleteListedRow(kGoods, m_listed[place - 1]);
    return {sql, GoodsName(row)};
}

void COperationDlg::AskSave()
{
    if (m_bEdit && WantsToSave(this, {"是否保存当前的设置。"}))
        Save();
    // The flag is cleared after a refusal to save as well, so the question is not put again for
    // the same edit.
    m_bEdit = FALSE;
}

void COperationDlg::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_list.GetSelectedCount() == 0)
        return;
    // The question comes before the row is read: a successful Save rebuilds the list, and a row
    // number taken earlier could then mean other goods.
    AskSave();
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return;
    // This disables the modify button along with the form, so it has to run before that button is
    // enabled.
    EnableForm(FALSE);
    SetCaptions("增  加", "修  改");
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    const std::pair<int, int> shown[] = {{IDC_CODE, 0},   {IDC_NAME, 1},     {IDC_SPEC, 4},    {IDC_PRICE, 5},
                                         {IDC_REMARK, 8}, {IDC_MAXSTOCK, 7}, {IDC_MINSTOCK, 6}};
    for (const auto& [id, column] : shown)
        SetDlgItemText(id, m_list.GetItemText(row, column));
    for (const auto& [id, column] : {std::pair{IDC_SORT, 2}, std::pair{IDC_UNIT, 3}}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        combo->SetCurSel(combo->FindString(0, m_list.GetItemText(row, column)));
    }
    // Set by the click itself, so the choice stands however the dialog is closed.
    m_strCodeName = m_list.GetItemText(row, 0);
    m_strName = m_list.GetItemText(row, 1);
    m_strUnitPrice = m_list.GetItemText(row, 5);
}

void COperationDlg::OnAddButton()
{
    // During an edit this button saves. When Save returns FALSE the edit stays open, with the code
    // selected for retyping.
    if (m_bEdit) {
        if (!Save()) {
            auto* code = static_cast<CEdit*>(GetDlgItem(IDC_CODE));
            code->SetFocus();
            code->SetSel(0, -1);
        }
        return;
    }
    m_nMode = 0;
    EnableForm(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetCaptions("保 存", "取 消");
    for (int id : kEdits)
        SetDlgItemText(id, "");
}

void COperationDlg::OnModifyButton()
{
    if (m_bEdit) {
        initDlg();
        return;
    }
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return;
    m_nMode = 1;
    EnableForm(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetCaptions("保 存", "取 消");
    // Save looks the old row up by this index, so the list must not be reloaded between here and
    // the save.
    m_nModifyRow = row;
}

BOOL COperationDlg::Refuse(const CString& text)
{
    ShowNotice(this, {text, NoticeIcon::Warning, "提示"});
    return FALSE;
}

// Returns TRUE after a successful write; the earlier exits leave the form enabled with what was
// typed.
BOOL COperationDlg::Save()
{
    CString values[9];
    // Same order as the columns of kGoods, because the values go to InsertRegisterRow as they
    // stand. The checks below rely on it too: values[0] is the code and values[1] the name.
    const int ids[] = {IDC_CODE,  IDC_NAME,     IDC_SORT,     IDC_UNIT,  IDC_SPEC,
                       IDC_PRICE, IDC_MINSTOCK, IDC_MAXSTOCK, IDC_REMARK};
    for (int index = 0; index < 9; ++index) {
        if (ids[index] == IDC_SORT || ids[index] == IDC_UNIT)
            values[index] = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(ids[index])));
        else
            GetDlgItemText(ids[index], values[index]);
        values[index].Trim();
    }
    if (values[0].IsEmpty())
        return Refuse("对不起，物资代号不能为空，请输入你要添加的代号。");
    if (values[1].IsEmpty())
        return Refuse("对不起，物资名称不能为空，请输入你要添加的物资名称。");
    // -1 stands for an added item, which has no listed code to allow and no old row to delete.
    const int row = m_nMode == 1 ? m_nModifyRow : -1;
    const CString listedCode = row < 0 ? CString() : CString(m_list.GetItemText(row, 0)).Trim();
    const auto codeTaken = [&] {
        CString sql;
        sql.Format("SELECT CODENAME FROM GOODSDATA WHERE CODENAME = '%s'", DoubleQuotes(values[0]));
        const CString found = CAdoUtil::ExecuteString(sql);
        // A found code is accepted if it is the item's own: changing G1 to an existing G2 is
        // refused, while keeping G1 passes.
        if (found.IsEmpty() || (row >= 0 && found == listedCode))
            return Notice();
        return Notice{"对不起，该物资代号已经存在，请重新输入新的代号。", NoticeIcon::Warning, "提示"};
    };
    // A change replaces the row as listed: the delete and the insert go together.
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        // The delete must come first. It looks for the old values, so after the insert it would
        // also match the new row if nothing had been changed.
        if (row >= 0)
            written.push_back(DeleteListed(row));
        written.push_back(
            {InsertRegisterRow(kGoods, CMyHelper::CreateGUID(), "0", std::vector<CString>(values, values + 9)), ""});
        return written;
    };
    // An empty Notice means no objection, here and in codeTaken; any other is shown and ends the
    // save.
    if (Notice outcome = WriteRegisterRows(codeTaken, statements, kGoodsSave)) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    EnableForm(FALSE);
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    // The reload stores the new values in m_listed; without it, the next change or delete of this
    // item would look for the old ones.
    LoadList();
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetCaptions("增 加", "修 改");
    return TRUE;
}

void COperationDlg::OnDeleteButton()
{
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_list);
    // The selected rows go into one WriteRegisterRows call, and the list is touched after it has
    // reported no failure.
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        for (int row : rows)
            written.push_back(DeleteListed(row));
        return written;
    };
    if (Notice outcome = WriteRegisterRows([] { return Notice(); }, statements, kGoodsRemoval)) {
        ShowNotice(this, outcome);
        return;
    }
    // Goes backwards because a removal moves the later rows up: with rows 2 and 5, removing 2
    // first would turn 5 into 4.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    EnableForm(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

BOOL COperationDlg::CheckUnitPrice(CWnd* dialog, int editId)
{
    CString typed;
    dialog->GetDlgItemText(editId, typed);
    // The text must equal its canonical form, so 12.50 is refused where 12.5 passes. The
    // replacement "0" is canonical itself and passes the next check.
    if (CanonicalPrice(typed) == typed)
        return TRUE;
    dialog->MessageBox("单价请输入数值！！", AfxGetAppName(), MB_OK);
    dialog->SetDlgItemText(editId, "0");
    auto* price = static_cast<CEdit*>(dialog->GetDlgItem(editId));
    price->SetFocus();
    price->SetSel(0, -1);
    return FALSE;
}

// The product is written as FormateFloat returns it, without the trimming of CanonicalPrice. A
// price of 2.5 and an amount of 4 make a money of ten.
void COperationDlg::ShowLineMoney(CWnd* dialog, int priceId, int amountId, int moneyId)
{
    CString price;
    CString amount;
    dialog->GetDlgItemText(priceId, price);
    dialog->GetDlgItemText(amountId, amount);
    dialog->SetDlgItemText(moneyId,
                           CStringHelper::FormateFloat(CStringHelper::atold(price) * CStringHelper::atold(amount), -2));
}

void COperationDlg::OnKillfocusUnitPrice()
{
    CheckUnitPrice(this, IDC_PRICE);
}

void COperationDlg::OnClose3003()
{
    // Asked while the dialog is still open, since Save reads its controls and shows messages over
    // it.
    AskSave();
    EndDialog(IDOK);
}

void COperationDlg::OnCancel()
{
    AskSave();
    CBusinessDlg::OnCancel();
}

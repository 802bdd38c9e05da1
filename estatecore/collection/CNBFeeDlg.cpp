/*
 * Takes non-business fees from one client: the client is found by number or through a picker, its
 * pending lines are listed, and lines are added, edited or deleted through the form until the
 * whole list is charged. m_clientId links these steps: both search handlers set it, and loading,
 * saving, charging and the receipt query read it. CRegisterDlg supplies the edit cycle, with
 * StartEntry, ShowRow and SaveForm as this dialog's part of it. m_total follows the listed amounts
 * through loads, saves and deletions. A line counts as pending while its chargetime is empty.
 */
#include "estatecore/collection/CNBFeeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/owners/CClientInfoDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

enum : int {
    IDC_NUM = 4001,
    IDC_QUERY = 3148,
    IDC_FIND = 4135,
    IDC_NAME = 3006,
    IDC_LINKMAN = 19145,
    IDC_OPERATOR = 3054,
    IDC_PAYMENT = 19146,
    IDC_LIST = 3000,
    IDC_FEE = 1013,
    IDC_PRICE = 4024,
    IDC_QUANTITY = 3021,
    IDC_AMOUNT = 4023,
    IDC_REMARK = 3015,
    IDC_TOTAL = 3008,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3139,
    IDC_CHARGE = 4085
};

// The list's columns, then the line's id.
enum Column { NAME, PRICE, QUANTITY, AMOUNT, REMARK, ID };

int Digit()
{
    return CPopedomMng::GetPopedomMng()->GetDigit();
}

RegisterLayout FeeRegister()
{
    RegisterLayout layout{.captions = listform::kNonBusinessFeeCaptions,
                          .leaveQuestion = {"是否保存所作的设置？", NoticeIcon::Question, "提示"},
                          .table = "nbfee",
                          .columns = {},
                          .rowNoun = "营业外费用",
                          .nameColumn = NAME,
                          .save = {"保存失败！", "保存"},
                          .removal = {"删除失败！", "删除"},
                          .buttons = {.modifyCancel = IDC_MODIFY}};
    // Pairs the stored column names with list columns by position, starting at NAME, so
    // kNonBusinessFeeColumns has to keep the order of the Column enum: its second name lands on
    // PRICE, its third on QUANTITY.
    int column = NAME;
    for (const char* name : kNonBusinessFeeColumns)
        layout.columns.push_back({name, column++});
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNBFeeDlg, CRegisterDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_CHARGE, OnChargeButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_BN_CLICKED(IDC_MODIFY, OnEditButton)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_WM_CLOSE()
    ON_EN_CHANGE(IDC_QUANTITY, OnChangeAmountEdit)
    ON_CBN_SELCHANGE(IDC_FEE, OnSelchangeFeenameCombo)
    ON_EN_CHANGE(IDC_PRICE, OnChangePriceEdit)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CNBFeeDlg::CNBFeeDlg(CWnd* parent) : CRegisterDlg(20019, FeeRegister(), parent) {}

CNBFeeDlg::~CNBFeeDlg()
{
    FreeComboData();
}

void CNBFeeDlg::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_PAYMENT, m_payment);
    DDX_Control(dx, IDC_FEE, m_feeNames);
}

BOOL CNBFeeDlg::OnInitDialog()
{
    // Must run first: the base initialisation triggers the data exchange that attaches m_list,
    // m_payment and m_feeNames to their windows.
    CRegisterDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list, "费用名称,单价,数量,金额,备注", 80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CloseForm();
    // Without a client there is nothing to add, change or charge, so these stay off until a search
    // finds one.
    for (int id : {IDC_MODIFY, IDC_ADD, IDC_CHARGE})
        GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(IDC_DELETE, "删　除");
    SetDlgItemText(IDC_ADD, "新　增");
    SetDlgItemText(IDC_MODIFY, "修　改");
    SetDlgItemText(IDC_CHARGE, "收　费");
    SetDlgItemText(IDC_OPERATOR, CPopedomMng::GetPopedomMng()->GetUserNameA());
    m_list.SetColumnWidth(2, 220);
    CViewKitHelper::initComBox(&m_payment, "支付方式");
    // Cash is preselected by its text. If the list lacks it, FindStringExact gives -1 and no
    // method is selected, which OnChargeButton then refuses.
    m_payment.SetCurSel(m_payment.FindStringExact(-1, "现金"));
    FillChargeName();
    return TRUE;
}

CString CNBFeeDlg::Field(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CNBFeeDlg::FillChargeName()
{
    // The entries carry their item ids as item data, read back through CItemTexts, so the id texts
    // and the entries are dropped together before refilling.
    FreeComboData();
    m_feeNames.ResetContent();
    FillComboWithAll("select name, id from nbfeeitem where stop = '0'", &m_feeNames, m_feeIds, FALSE);
    // Filling a combo from code sends no CBN_SELCHANGE, so the handler is called by hand to bring
    // the price in line with the selection.
    OnSelchangeFeenameCombo();
}

void CNBFeeDlg::FreeComboData()
{
    m_feeIds.Free();
}

CListCtrl* CNBFeeDlg::List() const
{
    // The method is const but its callers need a list they can change, hence the cast.
    return const_cast<CListCtrlEx*>(&m_list);
}

CString CNBFeeDlg::ListedScope(const std::vector<CString>& texts) const
{
    // Expects the full set of row texts, id included; at() throws if the ID entry is missing.
    return NonBusinessFeeScope(texts.at(ID));
}

void CNBFeeDlg::SetInfState(BOOL enable)
{
    // The amount is left out because it is worked out from price and quantity.
    for (int id : {IDC_FEE, IDC_PRICE, IDC_QUANTITY, IDC_REMARK})
        GetDlgItem(id)->EnableWindow(enable);
}

// Copies a listed line into the form, or clears the form when row is negative. A fee name that is
// not among the active items in the combo leaves it without a selection.
void CNBFeeDlg::SetCtrlText(int row)
{
    if (row < 0) {
        m_feeNames.SetCurSel(-1);
        for (int id : {IDC_PRICE, IDC_QUANTITY, IDC_AMOUNT, IDC_REMARK})
            SetDlgItemText(id, "");
        return;
    }
    m_feeNames.SetCurSel(m_feeNames.FindStringExact(-1, m_list.GetItemText(row, NAME)));
    // The order matters: writing price and quantity fires their EN_CHANGE handlers, which
    // recompute the amount. The stored amount is written after both, so it is the one left
    // standing.
    const int columns[] = {PRICE, QUANTITY, AMOUNT, REMARK};
    const int ids[] = {IDC_PRICE, IDC_QUANTITY, IDC_AMOUNT, IDC_REMARK};
    for (int k = 0; k < 4; ++k)
        SetDlgItemText(ids[k], m_list.GetItemText(row, columns[k]));
}

void CNBFeeDlg::ShowTotal(int decimals)
{
    SetDlgItemText(IDC_TOTAL, CStringHelper::FormateFloat(m_total, decimals));
}

void CNBFeeDlg::LoadLines()
{
    // The total is rebuilt from zero here, which is why a reload also corrects it after a failed
    // write.
    m_total = 0;
    CString sql;
    sql.Format("select id, name, unprice, amount, charge, remark from nbfee where cid = '%s'\t\tand chargetime = ''",
               DoubleQuotes(m_clientId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        // A line without a fee name is left out; the lines after it are still the client's.
        if (row[1].IsEmpty())
            continue;
        // Reorders the query's fields into Column order, with the id moved from first to last. The
        // table's amount field is the quantity and its charge field the money, so row[4] is what
        // goes into the total.
        ListRow({row[1], row[2], row[3], row[4], row[5], row[0]});
        m_total += CStringHelper::atold(row[4]);
    }
    ShowTotal(-1);
}

void CNBFeeDlg::RelistLines()
{
    EmptyList();
    LoadLines();
    GetDlgItem(IDC_CHARGE)->EnableWindow(m_list.GetItemCount() > 0);
}

// Looks the client up by the typed number. The list and the client fields are emptied before the
// query, so an unknown number leaves no lines of the previous client on screen, and adding is
// switched off.
void CNBFeeDlg::OnQueryButton()
{
    // The form held a line of the client listed so far.
    CloseForm();
    EmptyList();
    SetDlgItemText(IDC_NAME, "");
    SetDlgItemText(IDC_LINKMAN, "");
    CString sql;
    sql.Format("select c.name, c.id, c.linkman from clientinfo c \t\twhere c.num = '%s'", DoubleQuotes(Field(IDC_NUM)));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (rows.empty()) {
        ShowNotice(this, {"此客户不存在，请输入正确的客户编号", NoticeIcon::Information, "提示"});
        GetDlgItem(IDC_ADD)->EnableWindow(FALSE);
    } else {
        // Set before LoadLines, which selects the lines by this id.
        m_clientId = rows[0][1];
        SetDlgItemText(IDC_NAME, rows[0][0]);
        SetDlgItemText(IDC_LINKMAN, rows[0][2]);
        LoadLines();
        GetDlgItem(IDC_ADD)->EnableWindow(TRUE);
    }
    GetDlgItem(IDC_CHARGE)->EnableWindow(m_list.GetItemCount() > 0);
}

// Lets the operator pick a client in a separate dialog, starting from the one used last.
// Everything shown is cleared first, so leaving the picker without a client ends with an empty
// form and adding, modifying and charging disabled.
void CNBFeeDlg::OnFindButton()
{
    EmptyList();
    for (int id : {IDC_NUM, IDC_NAME, IDC_LINKMAN})
        SetDlgItemText(id, "");
    CloseForm();
    for (int id : {IDC_CHARGE, IDC_MODIFY, IDC_ADD})
        GetDlgItem(id)->EnableWindow(FALSE);
    CClientInfoDlg picker(this);
    picker.SetSelectID(m_clientId);
    picker.DoModal();
    m_clientId = picker.GetSelectID();
    if (m_clientId.IsEmpty())
        return;
    CString sql;
    sql.Format("select num, name, linkman from clientinfo where id = '%s'", DoubleQuotes(m_clientId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (!rows.empty()) {
        SetDlgItemText(IDC_NUM, rows[0][0]);
        SetDlgItemText(IDC_NAME, rows[0][1]);
        SetDlgItemText(IDC_LINKMAN, rows[0][2]);
    }
    LoadLines();
    GetDlgItem(IDC_ADD)->EnableWindow(TRUE);
    GetDlgItem(IDC_CHARGE)->EnableWindow(m_list.GetItemCount() > 0);
}

// Price times quantity, formatted to the configured number of decimals: 12.5 times 3 gives 37.5.
// It runs on a change of fee, price or quantity, so an amount typed by hand is overwritten by the
// next such change.
void CNBFeeDlg::UpdateAmount()
{
    const long double amount = CStringHelper::atold(Field(IDC_PRICE)) * CStringHelper::atold(Field(IDC_QUANTITY));
    SetDlgItemText(IDC_AMOUNT, CStringHelper::FormateFloat(amount, Digit()));
}

void CNBFeeDlg::OnSelchangeFeenameCombo()
{
    const int index = m_feeNames.GetCurSel();
    // Nothing is selected after the form is cleared, and the price field is then left as it is.
    if (index < 0)
        return;
    CString sql;
    sql.Format("select unprice from nbfeeitem where id='%s'",
               DoubleQuotes(CItemTexts::Of(m_feeNames.GetItemData(index))));
    // The item's list price is a starting value; the operator can still change it before saving.
    SetDlgItemText(IDC_PRICE, CAdoUtil::ExecuteString(sql));
    UpdateAmount();
}

void CNBFeeDlg::OnChangeAmountEdit()
{
    if (!CStringHelper::IsNumber(Field(IDC_QUANTITY))) {
        ShowNotice(this, {"请输入合法的数值!", NoticeIcon::Information, "提示"});
        SetDlgItemText(IDC_QUANTITY, "");
        GetDlgItem(IDC_QUANTITY)->SetFocus();
    }
    // Runs after a rejected entry too, so the amount follows the emptied field instead of keeping
    // the earlier product.
    UpdateAmount();
}

void CNBFeeDlg::OnChangePriceEdit()
{
    if (!CStringHelper::IsNumber(Field(IDC_PRICE))) {
        ShowNotice(this, {"请输入正确的数值!", NoticeIcon::Information, "提示"});
        SetDlgItemText(IDC_PRICE, "");
        GetDlgItem(IDC_PRICE)->SetFocus();
    }
    UpdateAmount();
}

void CNBFeeDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CNBFeeDlg::ShowRow(int row)
{
    EnableButton(IDC_MODIFY, TRUE);
    EnableButton(IDC_DELETE, TRUE);
    SetCtrlText(row);
}

void CNBFeeDlg::StartEntry()
{
    // Clearing drops the fee selection, so a fee has to be picked anew. With the quantity at 1,
    // picking it makes the amount equal to the item's price.
    SetCtrlText(-1);
    SetDlgItemText(IDC_QUANTITY, "1");
}

// Stores the form as a new line or over the edited one, then adjusts the total and the charge
// button. A refused check or a failed save returns early and leaves the total untouched.
void CNBFeeDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    const CString name = Field(IDC_FEE);
    if (name.IsEmpty() || Field(IDC_NUM).IsEmpty()) {
        ShowNotice(this,
                   {name.IsEmpty() ? "费用名称不能为空！" : "客户编号不能为空！", NoticeIcon::Information, "提示"});
        GetDlgItem(IDC_NUM)->SetFocus();
        return;
    }
    const CString price = Field(IDC_PRICE);
    const CString quantity = Field(IDC_QUANTITY);
    const CString amount = Field(IDC_AMOUNT);
    const CString remark = Field(IDC_REMARK);
    const int fee = m_feeNames.GetCurSel();
    const CString itemId = fee >= 0 ? CItemTexts::Of(m_feeNames.GetItemData(fee)) : CString();
    const bool adding = m_nEdit == 0;
    // A new line gets a fresh GUID; an edited one keeps the id held in the hidden end of its row
    // texts, so the same record is written.
    const CString id = adding ? CMyHelper::CreateGUID() : ListedText(m_nEditRow, ID);
    const NonBusinessFeeForm form{id,
                                  Field(IDC_PAYMENT),
                                  Field(IDC_NUM),
                                  m_clientId,
                                  name,
                                  price,
                                  quantity,
                                  amount,
                                  remark,
                                  itemId,
                                  CPopedomMng::GetPopedomMng()->GetID()};
    // These five follow the Column order from NAME to REMARK. The row texts are the same five plus
    // the id, which lands at ID.
    const std::vector<CString> stored{name, price, quantity, amount, remark};
    std::vector<CString> texts = stored;
    texts.push_back(id);
    // Read before the save, since the row may show the new amount afterwards.
    const long double previous = adding ? 0 : CStringHelper::atold(m_list.GetItemText(m_nEditRow, AMOUNT));
    // The two helpers report differently: adding gives a row number, negative on failure, while
    // editing gives a plain success flag.
    const bool saved =
        adding ? SaveNewRowBy(texts, stored, [&] { return SaveNonBusinessFee(form); }) >= 0
               : SaveEditedRowBy(texts, stored, [&](const NamedRow& line) { return SaveNonBusinessFee(form, &line); });
    if (!saved)
        return;
    // Swaps the old amount for the new one: with a total of 100, changing a line from 30 to 45
    // gives 115. A new line has a previous amount of 0.
    m_total = m_total - previous + CStringHelper::atold(amount);
    ShowTotal(Digit());
    GetDlgItem(IDC_CHARGE)->EnableWindow(m_list.GetItemCount() > 0);
}

void CNBFeeDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除吗？删除后数据将不可恢复！", NoticeIcon::Question, "警告"}, MB_OKCANCEL) != IDOK)
        return;
    // The amounts are summed while the rows still exist, because a successful deletion takes them
    // out of the list.
    const std::vector<int> rows = SelectedRows();
    long double deleted = 0;
    for (int row : rows)
        deleted += CStringHelper::atold(m_list.GetItemText(row, AMOUNT));
    // After a failure the list may no longer match the database, so it is read again and the total
    // with it, instead of subtracting.
    if (!DeleteListedRowsBy(rows, DeleteNonBusinessFees)) {
        RelistLines();
        return;
    }
    m_total -= deleted;
    ShowTotal(-1);
}

void CNBFeeDlg::OnChargeButton()
{
    const CString payment = Field(IDC_PAYMENT);
    if (payment.IsEmpty()) {
        ShowNotice(this, {"支付方式不能为空！", NoticeIcon::Information, "提示"});
        GetDlgItem(IDC_NUM)->SetFocus();
        return;
    }
    if (ShowNotice(this, {"确认要收费吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    // Charging covers the whole list, whatever is selected.
    std::vector<int> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        rows.push_back(row);
    std::vector<NamedRow> lines;
    if (!NamedRows(rows, {"收费失败！", "收费"}, lines))
        return;
    // The same time goes to the charge and to GetSql, which finds the receipt's lines by it.
    // Taking the clock twice could give an empty receipt.
    CString time = CStringHelper::GetCurTime();
    if (const Notice failed =
            ChargeNonBusinessFees(lines, m_clientId, CPopedomMng::GetPopedomMng()->GetID(), payment, time)) {
        ShowNotice(this, failed);
        RelistLines();
        return;
    }
    if (ShowNotice(this, {"收费成功，要打印单据吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) == IDOK)
        ShowPrintDlg(GetSql(time), FALSE, 1049, payment, 1);
    // The lines are collected by now, so the dialog closes whether or not a receipt is printed.
    EndDialog(IDOK);
}

CString CNBFeeDlg::GetSql(const CString& time) const
{
    CString sql;
    // The aliases name the result's columns for the receipt, so they are part of its interface.
    // Filtering on client and collection time keeps earlier collections out.
    sql.Format(
        "select c.num as 房间号, c.name as 名称, n.chargetime as 收费时间, n.remark as 描述, n.name as 费用名称, "
        "n.charge as 收费金额, (select o.name from operatorpopedom o where o.id = n.opid) as 操作员, '' as 单位, "
        "n.unprice as 单价, n.amount as 数量, '营业外费用' as 费用类型, n.isp, n.id from nbfee n, clientinfo c "
        "where c.id = n.cid and n.cid = '%s' and n.chargetime = '%s' and n.isblank = '0'",
        DoubleQuotes(m_clientId), DoubleQuotes(time));
    return sql;
}

void CNBFeeDlg::OnCloseButton()
{
    // A false answer from IsSave keeps the dialog open with the form as it is.
    if (IsSave())
        EndDialog(IDOK);
}

void CNBFeeDlg::OnClose()
{
    IsSave();
    EndDialog(IDOK);
}

/*
 * Shows the charges, refunds or dunning items of a query as an editable list and turns that list
 * into printed bills. SetPrintInfo must come before the dialog opens, because OnInitDialog fills
 * the list through SetUpList and SetListMode. The filled list has lines in sections, a 小计 row
 * after each section, then a blank row and the total row; deleting, clicking and ListedSections
 * depend on this layout. OnPrint reads the list back, has WriteBillRows record it and prints
 * through the spreadsheet templates or on a page. PrintDirect prints bills of a query without the
 * list.
 */
#include "estatecore/bills/CShowPrintDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/bills/BillMerge.h"
#include "estatecore/bills/CPrintCom.h"
#include "estatecore/bills/office/ReceiptOffice.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

// SetListMode gives CheckRadioButton the range from IDC_SUMMARY to IDC_COMPACT, so those ids must
// stay consecutive with IDC_DETAIL between them.
enum : int {
    IDC_LIST = 3000,
    IDC_PRINTERS = 19147,
    IDC_COLLECTORS = 19148,
    IDC_COLLECTOR_LABEL = 19205,
    IDC_PAYMENTS = 19146,
    IDC_LIST_TITLE = 19136,
    IDC_SUMMARY = 19155,
    IDC_DETAIL = 19156,
    IDC_COMPACT = 19157,
    IDC_PRINT = 3138,
    IDC_DELETE = 3139,
    IDC_EXPORT = 3,
    IDD_PROGRESS = 19043,
};

// The column opened to the in-place editor, and the place of the paid amount on subtotal rows.
constexpr int kRemarkColumn = 9;
// A longer bill is split: nine lines of one customer and time make sections of 4, 4 and 1, each
// with its own subtotal.
constexpr int kItemsPerSection = 4;

const char* ModelWord(int listMode)
{
    return listMode == kSummaryList ? "汇总" : listMode == kCompactList ? "精简" : "明细";
}

CString TextWithDecimals(const CString& amount, int digits)
{
    return CStringHelper::FormateFloat(CStringHelper::atold(amount), digits);
}

// Selects the first entry that begins with the text; FALSE when none does.
BOOL SelectBeginning(CComboBox& combo, const CString& text)
{
    // An empty text matches the first entry, since the left zero characters of an entry are empty
    // too. Where several entries begin with the text, the first in the box wins.
    for (int index = 0; index < combo.GetCount(); ++index) {
        CString entry;
        combo.GetLBText(index, entry);
        if (entry.Left(text.GetLength()) == text) {
            combo.SetCurSel(index);
            return TRUE;
        }
    }
    return FALSE;
}

CString PaidRemark(const CString& room, const CString& time)
{
    CString sql;
    sql.Format("select fmoney from [statistics] where roomid = '%s' and chargetime = '%s'", DoubleQuotes(room),
               DoubleQuotes(time));
    const CString paid = CAdoUtil::ExecuteString(sql);
    // Without a recorded payment the remark stays empty instead of showing a label with no amount.
    if (paid.IsEmpty())
        return {};
    CString remark;
    remark.Format("实收金额：%s元", paid);
    return remark;
}

}  // namespace

BEGIN_MESSAGE_MAP(CShowPrintDlg, CDialog)
    ON_BN_CLICKED(IDC_PRINT, OnPrint)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_DETAIL, OnDetail)
    ON_BN_CLICKED(IDC_SUMMARY, OnSummary)
    ON_BN_CLICKED(IDC_COMPACT, OnCompact)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
END_MESSAGE_MAP()

CShowPrintDlg::CShowPrintDlg(CWnd* parent) : CDialog(19045, parent), m_progress(this)
{
    // Read once per dialog: the question at opening, the numbering and the frame all use this same
    // copy.
    m_settings = LoadPrintSettings();
    m_digit = CPopedomMng::GetPopedomMng()->GetDigit();
    // PrintOnPage draws with this font under MM_LOMETRIC, where a unit is a tenth of a millimetre,
    // so the characters are 3 mm high and 1.5 mm wide.
    m_font.CreateFont(30, 15, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFormFace);
}

CShowPrintDlg::~CShowPrintDlg()
{
    m_font.DeleteObject();
}

// Keeps the payment method, not a caption. OnInitDialog preselects the entry that begins with it.
void CShowPrintDlg::SetTitle(CString payment)
{
    m_payment = payment;
}

// Stores the values without filling anything, so a call after the dialog has opened does not
// change the list on screen.
void CShowPrintDlg::SetPrintInfo(int mode, CString query, int nonBusiness)
{
    m_mode = mode;
    m_query = query;
    m_nonBusiness = nonBusiness;
}

void CShowPrintDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_PRINTERS, m_printers);
    DDX_Control(dx, IDC_COLLECTORS, m_collectors);
    DDX_Control(dx, IDC_PAYMENTS, m_payments);
}

BOOL CShowPrintDlg::OnInitDialog()
{
    // The base call runs DoDataExchange; the list and the boxes cannot be used before it.
    CDialog::OnInitDialog();
    // Must exist before SetUpList, which reports its filling through this window.
    m_progress.Create(IDD_PROGRESS, this);
    FillOperators();
    // Asked when bills are not numbered, or are numbered but have no prefix. With both set there
    // is no question.
    const CString question = !m_settings.numbered          ? "确认要打印没有单据的单子吗？"
                             : m_settings.prefix.IsEmpty() ? "确认要打印没有单据代号的单子吗？"
                                                           : CString();
    if (!question.IsEmpty() && MessageBox(question, "确认", MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) {
        // Leaves before the list is filled, so a refusal costs no query for the charge lines.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CViewKitHelper::initComBox(&m_payments, "支付方式");
    SelectBeginning(m_payments, m_payment);
    SetDlgItemText(IDC_LIST_TITLE, m_mode == kDunningMode  ? "催款单据"
                                   : m_mode == kRefundMode ? "退款单据"
                                                           : "收费单据");
    SetDlgItemText(IDC_COLLECTOR_LABEL, m_mode == kRefundMode ? "退费人员:" : "收费人员:");
    if (m_mode == kDunningMode) {
        GetDlgItem(IDC_COLLECTOR_LABEL)->ShowWindow(SW_HIDE);
        m_collectors.ShowWindow(SW_HIDE);
    }
    SetUpList();
    return TRUE;
}

// The collecting operator is the one logged in: the box shows who, and cannot be changed.
void CShowPrintDlg::FillOperators()
{
    CAdoRows rows;
    CAdoUtil::ReadRows("select username from operatorpopedom where isstop = 0", rows);
    for (const auto& row : rows) {
        m_printers.AddString(row[0]);
        m_collectors.AddString(row[0]);
    }
    const CString user = CPopedomMng::GetPopedomMng()->GetUserNameA();
    SelectBeginning(m_printers, user);
    // An exact match comes first because SelectBeginning could stop at a longer name: for "op1" it
    // would take "op10" if that stood earlier in the box.
    const int exact = m_collectors.FindStringExact(-1, user);
    if (exact >= 0)
        m_collectors.SetCurSel(exact);
    else
        SelectBeginning(m_collectors, user);
    m_collectors.EnableWindow(FALSE);
}

void CShowPrintDlg::SetUpList()
{
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_DELETE, "删　除");
    // Titles differ by mode, but the positions must hold: ListedSections and OnDelete read the
    // columns by index, with the amount in column 8.
    const char* titles = m_mode == kDunningMode ? "序号,客户编号,客户名称,催款时间,费用名称,单位,数量,到期日,金额,备注"
                         : m_mode == kRefundMode ? "序号,客户编号,客户名称,退款时间,费用名称,单位,数量,单价,金额,备注"
                                                 : "序号,客户编号,客户名称,收款时间,费用名称,单位,数量,单价,金额,备注";
    CViewKitHelper::FillListHeader(&m_list, titles, 80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    // Called directly, not through OnDetail, whose test for a changed mode could skip this first
    // filling.
    SetListMode(kDetailList);
    m_editor.CreateEx(this, &m_list, 1082134656, static_cast<UINT>(-1));
    m_editor.Insert(kRemarkColumn);
}

// Fills the list anew from the query, so remarks typed and rows deleted before the switch are
// lost.
void CShowPrintDlg::SetListMode(int listMode)
{
    m_listMode = listMode;
    CheckRadioButton(IDC_SUMMARY, IDC_COMPACT,
                     listMode == kSummaryList   ? IDC_SUMMARY
                     : listMode == kCompactList ? IDC_COMPACT
                                                : IDC_DETAIL);
    m_list.SetRedraw(FALSE);
    Progress(12, 34);
    if (m_mode == kDunningMode)
        FillDunningList();
    else
        FillChargeList();
    Progress(24);
    // Every fee name and unit stays readable before the bill is printed.
    for (int column = 0; column < m_list.GetHeaderCtrl()->GetItemCount(); ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    m_list.SetRedraw(TRUE);
    // One line with its subtotal, the blank row and the total make four rows. An empty list has
    // three, so it cannot be printed.
    GetDlgItem(IDC_PRINT)->EnableWindow(m_list.GetItemCount() >= 4);
    // Refilling drops the selection; OnClickList enables the button again.
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CShowPrintDlg::Progress(WPARAM command, LPARAM steps)
{
    // Does nothing while the progress window has not been created.
    if (m_progress.GetSafeHwnd())
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, command, steps);
}

void CShowPrintDlg::ClearList()
{
    // The rows go first, because their item data points at the strings that the next line frees.
    m_list.DeleteAllItems();
    m_itemData.clear();
}

CString CShowPrintDlg::Decimals(long double amount) const
{
    return CStringHelper::FormateFloat(amount, m_digit);
}

// Breaks the sorted rows into sections and closes each with a subtotal when the next row starts
// another one. If the lines cannot be prepared, the list holds an empty subtotal and a zero total.
void CShowPrintDlg::FillChargeList()
{
    ClearList();
    CAdoRows rows;
    if (FillChargeLines(m_query, m_mode, m_listMode))
        CAdoUtil::ReadRows(
            "select ltrim(rtrim(t1)), ltrim(rtrim(t2)), ltrim(rtrim(t3)), ltrim(rtrim(t4)), "
            "\tltrim(rtrim(t5)), ltrim(rtrim(t6)), ltrim(rtrim(t7)), ltrim(rtrim(t8)), ltrim(rtrim(t9)), "
            "\tltrim(rtrim(t10)), ltrim(rtrim(t13)) from tnew order by len(t1), t1, t3, t5, t4",
            rows);
    long double groupTotal = 0, total = 0;
    int items = 0;
    std::vector<CString> previous;
    for (const auto& row : rows) {
        Progress(36);
        // A new room or time starts another bill; a new name or a full section starts a section
        // only.
        const bool otherBill = !previous.empty() && (row[0] != previous[0] || row[2] != previous[2]);
        const bool newGroup = otherBill || (!previous.empty() && row[1] != previous[1]) || items == kItemsPerSection;
        if (newGroup && m_list.GetItemCount() > 0) {
            // The paid amount is looked up once per bill, for its last subtotal. A bill of five
            // lines gets one subtotal without it after four lines and one with it after the fifth.
            AddSubtotal(previous[0], previous[1], previous[2], groupTotal,
                        otherBill ? PaidRemark(previous[0], previous[2]) : CString());
            groupTotal = 0;
            items = 0;
        }
        // room, name, time, fee name, unit, quantity, unit price, amount, description
        AddListRow({row[0], row[1], row[2], row[4], row[7], row[9], row[8], row[5], row[3]}, row[10]);
        // Read back from the list, so the sums add the amounts as shown. With two decimals, two
        // charges of 1.004 show as 1.00 each and add up to 2.00.
        const long double amount = CStringHelper::atold(m_list.GetItemText(m_list.GetItemCount() - 1, 8));
        groupTotal += amount;
        total += amount;
        ++items;
        previous = row;
    }
    // No later row closes the last section, so it is closed here. An empty list gets a subtotal as
    // well, which keeps the row layout the same.
    if (!previous.empty())
        AddSubtotal(previous[0], previous[1], previous[2], groupTotal, PaidRemark(previous[0], previous[2]));
    else
        AddSubtotal("", "", "", 0, "");
    AddTotal(total);
}

void CShowPrintDlg::FillDunningList()
{
    ClearList();
    CAdoRows rows;
    if (FillDunningLines(m_query, m_listMode))
        CAdoUtil::ReadRows("select ltrim(rtrim(t1)), ltrim(rtrim(t2)), ltrim(rtrim(t3)), ltrim(rtrim(t4)), "
                           "\tltrim(rtrim(t5)), ltrim(rtrim(t6)), ltrim(rtrim(t7)), ltrim(rtrim(t8)), ltrim(rtrim(t9)) "
                           "\tfrom tnew order by len(t1), t1, t3",
                           rows);
    // Taken once, so all rows carry the same time. ListedSections compares times, and a clock
    // moving on during the filling would split one bill.
    const CString filled = CStringHelper::GetCurTime();
    long double groupTotal = 0, total = 0;
    int items = 0;
    std::vector<CString> previous;
    for (const auto& row : rows) {
        Progress(36);
        const bool newGroup =
            !previous.empty() && (row[0] != previous[0] || row[1] != previous[1] || items == kItemsPerSection);
        if (newGroup) {
            // Dunning subtotals carry no time and no paid amount.
            AddSubtotal(previous[0], previous[1], "", groupTotal, "");
            groupTotal = 0;
            items = 0;
        }
        // room, name, time of filling, fee name, unit, quantity, due date, amount due, due dates
        AddListRow({row[0], row[1], filled, row[2], row[7], row[6], row[4], row[3], row[8]}, row[2]);
        // Added from the query's text, because AddListRow leaves the numbers unformatted in this
        // mode.
        groupTotal += CStringHelper::atold(row[3]);
        total += CStringHelper::atold(row[3]);
        ++items;
        previous = row;
    }
    if (!previous.empty())
        AddSubtotal(previous[0], previous[1], "", groupTotal, "");
    else
        AddSubtotal("", "", "", 0, "");
    AddTotal(total);
}

void CShowPrintDlg::AddListRow(const std::vector<CString>& cells, const CString& itemData)
{
    const int row = m_list.GetItemCount();
    // The number shown is the list position, so it also counts the subtotal rows above.
    m_list.InsertItem(row, CStringHelper::IntToString(row + 1));
    for (int column = 1; column <= 9; ++column)
        m_list.SetItemText(row, column, cells[static_cast<size_t>(column - 1)]);
    if (m_mode != kDunningMode) {
        m_list.SetItemText(row, 6, TextWithDecimals(cells[5], -1));
        // An empty unit price stays empty instead of being formatted as a number.
        if (!cells[6].IsEmpty())
            m_list.SetItemText(row, 7, TextWithDecimals(cells[6], -1));
        m_list.SetItemText(row, 8, TextWithDecimals(cells[7], m_digit));
    }
    // Each text has its own allocation, so the address kept in the row stays valid when the vector
    // grows. A deleted row's text lives on until ClearList.
    m_itemData.push_back(std::make_unique<CString>(itemData));
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_itemData.back().get()));
}

void CShowPrintDlg::AddSubtotal(const CString& room, const CString& name, const CString& time, long double total,
                                const CString& remark)
{
    // The word in column 0 is what marks a subtotal row for OnClickList, OnDelete and
    // ListedSections; a change here must be made there too.
    const int row = m_list.InsertItem(m_list.GetItemCount(), "小计");
    m_list.SetItemText(row, 1, room);
    m_list.SetItemText(row, 2, name);
    m_list.SetItemText(row, 3, time);
    m_list.SetItemText(row, 8, Decimals(total));
    m_list.SetItemText(row, kRemarkColumn, remark);
}

void CShowPrintDlg::AddTotal(long double total)
{
    // The blank row and the total are the two rows that the other methods leave out with
    // GetItemCount() - 2.
    m_list.InsertItem(m_list.GetItemCount(), "");
    const int row = m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
    m_list.SetItemText(row, 1, "合计");
    m_list.SetItemText(row, 8, Decimals(total));
}

void CShowPrintDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = CViewKitHelper::GetSelectListCtrlItem(&m_list);
    // Deleting is offered for charge lines alone, not for subtotals, the blank row or the total.
    GetDlgItem(IDC_DELETE)
        ->EnableWindow(row >= 0 && row < m_list.GetItemCount() - 2 && m_list.GetItemText(row, 0) != "小计");
    CListCtrlEditBase::OnOpen(&m_list, header);
}

BOOL CShowPrintDlg::PreTranslateMessage(MSG* msg)
{
    // Reports the key as handled, so the Delete key reaches no control and a row goes only through
    // the button and its question.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Takes a line out of the list and its amount out of the total and the section's subtotal. Nothing
// is written to the database here.
void CShowPrintDlg::OnDelete()
{
    const int row = CViewKitHelper::GetSelectListCtrlItem(&m_list);
    // Tests the selection again, since it may have moved after the click that enabled the button.
    if (row < 0 || row >= m_list.GetItemCount() - 2 || m_list.GetItemText(row, 0) == "小计")
        return;
    if (MessageBox("确认要删除此条记录吗？", "确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Must be read before the row is deleted; both corrections below need it.
    const long double amount = CStringHelper::atold(m_list.GetItemText(row, 8));
    const int totalRow = m_list.GetItemCount() - 1;
    m_list.SetItemText(totalRow, 8,
                       CStringHelper::FormateFloat(CStringHelper::atold(m_list.GetItemText(totalRow, 8)) - amount, -1));
    m_list.DeleteItem(row);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    // After the deletion this index holds the row that followed. If that is a subtotal with
    // another subtotal or nothing above it, the section has no lines left and its subtotal goes
    // too.
    const bool emptySection =
        m_list.GetItemText(row, 0) == "小计" && (row == 0 || m_list.GetItemText(row - 1, 0) == "小计");
    if (emptySection) {
        m_list.DeleteItem(row);
        return;
    }
    // The first subtotal below belongs to the deleted line's section. With lines of 30 and 20,
    // deleting the 20 takes it from 50 to 30.
    for (int below = row; below < m_list.GetItemCount(); ++below) {
        if (m_list.GetItemText(below, 0) == "小计") {
            const long double subtotal = CStringHelper::atold(m_list.GetItemText(below, 8)) - amount;
            m_list.SetItemText(below, 8, CStringHelper::FormateFloat(subtotal, -1));
            break;
        }
    }
}

void CShowPrintDlg::OnExport()
{
    CExportHelper::ExportListToExcel(&m_list, "单据");
}

void CShowPrintDlg::OnDetail()
{
    // Pressing the active button again must not refill the list, as that would discard deletions
    // and typed remarks.
    if (m_listMode != kDetailList)
        SetListMode(kDetailList);
}

void CShowPrintDlg::OnSummary()
{
    if (m_listMode != kSummaryList)
        SetListMode(kSummaryList);
}

void CShowPrintDlg::OnCompact()
{
    if (m_listMode != kCompactList)
        SetListMode(kCompactList);
}

void CShowPrintDlg::OnPrint()
{
    const CString payment = CViewKitHelper::GetComBoxItemText(&m_payments);
    // An empty choice keeps the payment method given through SetTitle.
    if (!payment.IsEmpty())
        m_payment = payment;
    m_collector = CViewKitHelper::GetComBoxItemText(&m_collectors);
    m_printer = CViewKitHelper::GetComBoxItemText(&m_printers);
    if (m_printer.IsEmpty()) {
        MessageBox("请选择打印员！", "提示", MB_ICONINFORMATION);
        return;
    }
    // The templates serve receipts only; refunds and dunning bills go to the page printer whatever
    // this setting says.
    if (CPopedomMng::GetPopedomMng()->GetValue("ptype") == "mul" && m_mode == kReceiptMode)
        PrintThroughSheets();
    else
        PrintOnPage(CString(), true);
}

// Records the list as it stands and returns the query of the new bills. An empty result means that
// the notice was already shown, so callers just stop.
CString CShowPrintDlg::WriteBills(bool spreadsheet, CString& groupId)
{
    BillRun run;
    run.mode = m_mode;
    run.nonBusiness = m_nonBusiness;
    run.spreadsheet = spreadsheet;
    run.payment = m_payment;
    run.model = ModelWord(m_listMode);
    // The collector is the operator logged in, not the text of the disabled box.
    run.collectorId = CPopedomMng::GetPopedomMng()->GetID();
    run.printerName = m_printer;
    WrittenBills written;
    if (const Notice failed = WriteBillRows(run, ListedSections(), m_settings, written)) {
        ShowNotice(this, failed);
        return {};
    }
    groupId = written.groupId;
    return written.query;
}

// Undoes the layout of the fill methods: lines gather in the last section, and a subtotal row
// completes it and opens the next.
std::vector<BillSection> CShowPrintDlg::ListedSections() const
{
    std::vector<BillSection> sections(1);
    CString lastRoom, lastTime;
    for (int row = 0; row < m_list.GetItemCount() - 2; ++row) {
        BillSection& section = sections.back();
        if (m_list.GetItemText(row, 0) != "小计") {
            BillLine line;
            for (int column = 1; column <= 9; ++column)
                line.cells[static_cast<size_t>(column)] = m_list.GetItemText(row, column);
            if (auto* ids = reinterpret_cast<const CString*>(m_list.GetItemData(row)))
                line.ids = *ids;
            section.lines.push_back(line);
            lastRoom = line.cells[1];
            lastTime = line.cells[3];
            continue;
        }
        section.subtotal = m_list.GetItemText(row, 8);
        section.remark = m_list.GetItemText(row, 9);
        // After the last subtotal comes the blank row, whose empty room differs from the last
        // line's, so the final section ends its bill without a special case.
        section.endsBill = m_list.GetItemText(row + 1, 1) != lastRoom || m_list.GetItemText(row + 1, 3) != lastTime;
        sections.emplace_back();
    }
    // The last subtotal opened a section that gets no lines. An emptied list leaves just the
    // initial one, and the result is then empty.
    sections.pop_back();
    return sections;
}

void CShowPrintDlg::PrintThroughSheets()
{
    CString reason;
    // Checked before anything is recorded, so an installation without the templates gets no bills
    // it cannot print.
    if (!CPrintCom::CanPrintSheets(reason)) {
        MessageBox(reason, "提示", MB_ICONINFORMATION);
        return;
    }
    CString groupId;
    if (WriteBills(true, groupId).IsEmpty())
        return;
    // The bills are recorded; a failed print leaves them for a reprint.
    if (!CPrintCom::PrintFY(groupId, "", reason))
        MessageBox(reason, "提示", MB_ICONINFORMATION);
    // Closes after a failed print too, so that a second press does not record the same list again.
    EndDialog(IDOK);
}

// Prints on the printer the operator picks; with writeFirst the list is
// recorded first and its bills are printed, else the query is.
void CShowPrintDlg::PrintOnPage(const CString& query, bool writeFirst)
{
    CPrintDialog printer(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                    PD_NOSELECTION | PD_RETURNDC);
    // The printer is chosen before the bills are written, so cancelling here records nothing.
    if (printer.DoModal() != IDOK) {
        if (writeFirst)
            EndDialog(IDCANCEL);
        return;
    }
    CDC dc;
    if (!dc.Attach(printer.GetPrinterDC()))
        return;
    // Set before drawing, because the font's size is meant in this mode's units.
    dc.SetMapMode(MM_LOMETRIC);
    CFont* previous = dc.SelectObject(&m_font);
    dc.StartDoc("");
    CString groupId;
    const CString bills = writeFirst ? WriteBills(false, groupId) : query;
    // When recording failed, the print job is dropped and the dialog stays open with its list for
    // another try.
    if (bills.IsEmpty()) {
        dc.AbortDoc();
        dc.SelectObject(previous);
        return;
    }
    PrintBills(bills, &dc, m_settings.frame);
    dc.EndDoc();
    // The font must be out of the device context before the destructor deletes it.
    dc.SelectObject(previous);
    if (writeFirst)
        EndDialog(IDOK);
}

// Works without the dialog's window. The query must have no order by: it is nested as a derived
// table for the templates and gets kBillOrder appended for the page. For the templates it must
// also return chargetime and roomid.
void CShowPrintDlg::PrintDirect(CString query, int mode, int nonBusiness)
{
    m_mode = mode;
    m_nonBusiness = nonBusiness;
    if (CPopedomMng::GetPopedomMng()->GetValue("ptype") == "mul" && mode == kReceiptMode) {
        CString sql;
        sql.Format("select distinct id from feebill ff, (%s) as aa where \t\t\taa.chargetime = ff.chargetime and "
                   "ff.roomid = aa.roomid",
                   query);
        CAdoRows bills;
        CAdoUtil::ReadRows(sql, bills);
        CString reason;
        BOOL printed = TRUE;
        {
            // The inner block ends the session before a failure message is shown.
            const ReceiptOfficeSession office;
            // Stops at the first bill that fails, whose reason is the one shown.
            for (size_t i = 0; i < bills.size() && printed; ++i)
                printed = CPrintCom::PrintFY(bills[i][0], "id", reason);
        }
        if (!printed)
            AfxMessageBox(reason, MB_ICONINFORMATION);
        return;
    }
    // The appended order names the aliases f and fi, so the query must define both.
    PrintOnPage(query + kBillOrder, false);
}

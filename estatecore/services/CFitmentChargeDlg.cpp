/*
 * Works out, collects and voids the seven charges of one decoration application. SetInfo must run
 * before the dialog opens, since loading uses its ids. The controls hold the working state: a
 * price or count writes an amount, amounts lead to SetSum, and the total and received sum lead to
 * the difference. A disabled item box means that the item was collected earlier, and saving and
 * printing rely on this. Save gathers the form and, by its flag, either collects or voids.
 */
#include "estatecore/services/CFitmentChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/services/FitmentWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_TOTAL = 4116,
    IDC_RECEIVED = 4115,
    IDC_DIFFERENCE = 4117,
    IDC_SAVE = 3147,
    IDC_BLANKOUT = 3148,
    IDC_PRINT = 3138,
    IDC_CLOSE = 3003
};

// One charge item: its controls (0 where it has none) and its stored columns.
struct ChargeItem {
    const char* name;
    int box;
    int byArea;
    int fixed;
    int price;
    int base;  // the area or the count
    int amount;
    int fixedAmount;
};

// Items 0 to 2 are priced by the area or fixed, items 3 to 6 by a count.
const ChargeItem kItems[7] = {
    {"业主保证金", 4119, 19039, 19040, 4118, 19028, 19043, 4108},
    {"施工保证金", 4124, 19016, 19017, 4122, 4120, 19042, 4123},
    {"垃圾清运费", 4129, 19018, 19019, 4127, 4125, 19041, 4128},
    {"资料工本费", 4133, 0, 0, 4134, 19030, 19031, 0},
    {"出入证工本费", 4132, 0, 0, 19032, 4004, 19033, 0},
    {"出入证押金", 4131, 0, 0, 19034, 19035, 19036, 0},
    {"垃圾清运保证金", 4130, 0, 0, 4137, 19037, 19038, 0},
};
// Indexes below this have radios and a fixed amount; the others have 0 for those ids, so the
// branches on it keep GetDlgItem from being asked for control 0.
const int kAreaItems = 3;

// Every edit of the form, for the edit limit.
const int kEditIds[] = {4118,  19028, 19043, 4108, 4122,  4120,  19042,     4123,         4127,
                        4125,  4128,  19041, 4134, 19030, 19031, 19032,     4004,         19033,
                        19034, 19035, 19036, 4137, 19037, 19038, IDC_TOTAL, IDC_RECEIVED, IDC_DIFFERENCE};
// DoDataExchange binds one element of m_edits to each id, so that array must be at least this
// long.
const int kEditCount = sizeof(kEditIds) / sizeof(kEditIds[0]);

// The item whose control has this id in the given field; -1 when none has.
int ItemOf(int ChargeItem::*field, UINT id)
{
    // The member pointer lets one search serve prices, counts, boxes and radios. For price 4127 it
    // passes 4118 and 4122 and returns 2.
    for (int i = 0; i < 7; ++i) {
        if (kItems[i].*field == static_cast<int>(id))
            return i;
    }
    return -1;
}

// Voiding is the bill-voiding right of the fee queries.
const char* const kVoidRight = "CQueryFeeBill";

}  // namespace

// Each id routed to a range handler that calls ItemOf must be in the kItems field which that
// handler searches: the result is used as an array index without a test, and an unknown id gives
// -1. Boxes 4130 to 4133 run against the item order, from item 6 down to item 3, so the lookup
// cannot be replaced by a subtraction.
BEGIN_MESSAGE_MAP(CFitmentChargeDlg, CDialog)
    ON_EN_CHANGE(IDC_RECEIVED, OnChangeReceived)
    ON_CONTROL_RANGE(EN_CHANGE, 4118, 4118, OnChangeAreaPrice)
    ON_CONTROL_RANGE(EN_CHANGE, 4122, 4122, OnChangeAreaPrice)
    ON_CONTROL_RANGE(EN_CHANGE, 4127, 4127, OnChangeAreaPrice)
    ON_CONTROL_RANGE(EN_CHANGE, 4134, 4134, OnChangeCountInput)
    ON_CONTROL_RANGE(EN_CHANGE, 19030, 19030, OnChangeCountInput)
    ON_CONTROL_RANGE(EN_CHANGE, 19032, 19032, OnChangeCountInput)
    ON_CONTROL_RANGE(EN_CHANGE, 4004, 4004, OnChangeCountInput)
    ON_CONTROL_RANGE(EN_CHANGE, 19034, 19035, OnChangeCountInput)
    ON_CONTROL_RANGE(EN_CHANGE, 4137, 4137, OnChangeCountInput)
    ON_CONTROL_RANGE(EN_CHANGE, 19037, 19037, OnChangeCountInput)
    ON_EN_CHANGE(4108, OnChangeAmount)
    ON_EN_CHANGE(4123, OnChangeAmount)
    ON_EN_CHANGE(4128, OnChangeAmount)
    ON_EN_CHANGE(19031, OnChangeAmount)
    ON_EN_CHANGE(19033, OnChangeAmount)
    ON_EN_CHANGE(19036, OnChangeAmount)
    ON_EN_CHANGE(19038, OnChangeAmount)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4118, 4118, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4122, 4122, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4134, 4134, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 19032, 19032, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 19034, 19034, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4137, 4137, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 19037, 19037, OnKillfocusNumber)
    ON_CONTROL_RANGE(BN_CLICKED, 4119, 4119, OnAreaItemCheck)
    ON_CONTROL_RANGE(BN_CLICKED, 4124, 4124, OnAreaItemCheck)
    ON_CONTROL_RANGE(BN_CLICKED, 4129, 4129, OnAreaItemCheck)
    ON_CONTROL_RANGE(BN_CLICKED, 4130, 4133, OnCountItemCheck)
    ON_CONTROL_RANGE(BN_CLICKED, 19039, 19039, OnByAreaRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 19016, 19016, OnByAreaRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 19018, 19018, OnByAreaRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 19040, 19040, OnFixedRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 19017, 19017, OnFixedRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 19019, 19019, OnFixedRadio)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_BLANKOUT, OnBlankOutButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

CFitmentChargeDlg::CFitmentChargeDlg(CWnd* parent) : CDialog(20001, parent)
{
    m_digit = CPopedomMng::GetPopedomMng()->GetDigit();
}

void CFitmentChargeDlg::SetInfo(const CString& roomNum, const CString& ownerId, const CString& roomId,
                                const CString& applyId)
{
    m_roomNum = roomNum;
    m_ownerId = ownerId;
    m_roomId = roomId;
    m_applyId = applyId;
}

CString CFitmentChargeDlg::GetFeeName(int index)
{
    return index >= 0 && index < 7 ? CString(kItems[index].name) : CString();
}

void CFitmentChargeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kEditCount; ++i)
        DDX_Control(dx, kEditIds[i], m_edits[i]);
}

BOOL CFitmentChargeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    InitMoneyInfo();
    // The button states must be set after InitMoneyInfo. Filling the edits raises change
    // notifications, and those reach SetSum, which enables Save and disables the void button.
    GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_SAVE, "保  存");
    GetDlgItem(IDC_BLANKOUT)->EnableWindow(IsVoidable());
    SetDlgItemText(IDC_BLANKOUT, "作  废");
    return TRUE;
}

// An application with a refund, or whose collected total is zero, cannot be
// voided. The total read here is the one the void holds to.
BOOL CFitmentChargeDlg::IsVoidable()
{
    CString sql;
    sql.Format("SELECT WEDATE, IOEDATE, CEDATE, OEDATE, isblank, [SUM] FROM FITMENTAPPLY WHERE ownerid = '%s' and "
               "PID = '%s' and ID = '%s'",
               DoubleQuotes(m_ownerId), DoubleQuotes(m_roomId), DoubleQuotes(m_applyId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        // This text is kept as read and handed to VoidFitment later.
        m_listedSum = row[5];
        // Joining the four dates gives an empty string only when all of them are empty, so a
        // single date is enough to count as a refund.
        const bool refunded = !(row[0] + row[1] + row[2] + row[3]).IsEmpty();
        // A refund blocks only while isblank is '0'; a zero total blocks in either case.
        if ((refunded && row[4] == "0") || CStringHelper::atold(row[5]) == 0)
            return FALSE;
    }
    return TRUE;
}

void CFitmentChargeDlg::InitMoneyInfo()
{
    // Only the two area columns may be named by the setting.
    const CString column = CPopedomMng::GetPopedomMng()->GetFitmentStyle() == "USEAREA" ? "USEAREA" : "BUILDAREA";
    CString sql;
    sql.Format("SELECT %s FROM ROOM WHERE ID='%s'", column, DoubleQuotes(m_roomId));
    const CString area = CAdoUtil::ExecuteString(sql);
    // The area goes in before the prices, because setting a price at once multiplies it by this
    // edit.
    for (int i = 0; i < kAreaItems; ++i)
        SetDlgItemText(kItems[i].base, area);

    // The query asks for seven prices, then seven amounts, then seven counts, so item i is found
    // at i, 7 + i and 14 + i; item 2 is at 2, 9 and 16. kFitmentItemColumns must therefore list
    // the items in the order of kItems.
    sql = "SELECT ";
    for (const FitmentItemColumns& item : kFitmentItemColumns)
        sql += CString(item.price) + ", ";
    for (const FitmentItemColumns& item : kFitmentItemColumns)
        sql += CString(item.amount) + ", ";
    // The address test finds the last column, which takes a space instead of a comma before FROM.
    for (const FitmentItemColumns& item : kFitmentItemColumns)
        sql += CString(item.count) + (&item == &kFitmentItemColumns[6] ? " " : ", ");
    CString filter;
    filter.Format("FROM CHARGE WHERE PID = '%s' and ID = '%s'", DoubleQuotes(m_roomId), DoubleQuotes(m_applyId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql + filter, rows);
    if (rows.empty()) {
        // A count's change recomputes its amount: the count goes first, the amount shown last.
        for (int i = 0; i < 7; ++i) {
            SetDlgItemText(kItems[i].price, "0.0");
            if (i < kAreaItems) {
                SetDlgItemText(kItems[i].fixedAmount, "0.0");
                // With no stored charge, an area item starts as priced by area.
                ChooseRadio(i, true);
            } else {
                SetDlgItemText(kItems[i].base, "0");
            }
            SetDlgItemText(kItems[i].amount, "0.0");
        }
    } else {
        // The stored texts are kept unformatted and go with the charge when it is saved, together
        // with the fact that a row was found.
        m_listed.found = true;
        for (int i = 0; i < 7; ++i) {
            m_listed.prices[i] = rows[0][i];
            m_listed.amounts[i] = rows[0][7 + i];
            m_listed.counts[i] = rows[0][14 + i];
            ShowStoredItem(i, rows[0][i], rows[0][7 + i], rows[0][14 + i]);
        }
    }
    // This comes last because EnableItem reads the ticks, the box states and the radios set above.
    for (int i = 0; i < 7; ++i)
        EnableItem(i);
}

// A collected item stays ticked and locked; the form shows what was stored.
void CFitmentChargeDlg::ShowStoredItem(int index, const CString& storedPrice, const CString& storedAmount,
                                       const CString& storedCount)
{
    const ChargeItem& item = kItems[index];
    const long double price = CStringHelper::atold(storedPrice);
    const long double amount = CStringHelper::atold(storedAmount);
    // A nonzero stored amount marks the item as collected and locks its box; a zero amount leaves
    // it free to be ticked.
    GetDlgItem(item.box)->EnableWindow(amount == 0);
    CheckDlgButton(item.box, amount != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(item.price, CStringHelper::FormateFloat(price, -1));
    if (index < kAreaItems) {
        // The way of pricing is not stored but read from the price, as Save writes 0.0 for a fixed
        // item. Price 2.5 with amount 250 shows as by area; price 0 with amount 500 shows as
        // fixed, with 500 in the fixed edit.
        ChooseRadio(index, price != 0);
        if (price != 0) {
            // Setting the price has just recomputed this amount from the room's present area.
            // Writing the stored amount afterwards keeps the figure that was collected, even if
            // the area has changed since.
            SetDlgItemText(item.amount, Shown(amount));
        } else {
            SetDlgItemText(item.amount, "0.0");
            SetDlgItemText(item.fixedAmount, Shown(amount));
        }
        return;
    }
    // The count as the amount was computed from it: its whole part.
    CString count;
    count.Format("%d", LeadingNumber(storedCount));
    // The order matters here too: a change of the count recomputes the amount, so the stored
    // amount is written last.
    SetDlgItemText(item.base, count);
    SetDlgItemText(item.amount, Shown(amount));
}

void CFitmentChargeDlg::ChooseRadio(int index, bool byArea)
{
    // Setting the buttons from code sends no click, so the radio handlers do not run and the
    // caller has to see to EnableItem.
    CheckDlgButton(kItems[index].byArea, byArea ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kItems[index].fixed, byArea ? BST_UNCHECKED : BST_CHECKED);
}

// Only an item ticked now can be changed; a collected one stays as stored.
void CFitmentChargeDlg::EnableItem(int index)
{
    const ChargeItem& item = kItems[index];
    // A collected item is ticked but its box is disabled, and an unticked one has an enabled box;
    // both fail this test and keep their inputs closed.
    const bool open = IsChecked(item.box) && IsEnabled(item.box);
    if (index < kAreaItems) {
        GetDlgItem(item.byArea)->EnableWindow(open);
        GetDlgItem(item.fixed)->EnableWindow(open);
        // Of the two inputs, only the one belonging to the chosen radio opens.
        GetDlgItem(item.price)->EnableWindow(open && IsChecked(item.byArea));
        GetDlgItem(item.fixedAmount)->EnableWindow(open && IsChecked(item.fixed));
    } else {
        GetDlgItem(item.price)->EnableWindow(open);
        GetDlgItem(item.base)->EnableWindow(open);
    }
}

bool CFitmentChargeDlg::IsChecked(int id)
{
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

bool CFitmentChargeDlg::IsEnabled(int id)
{
    return GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

CString CFitmentChargeDlg::Text(int id)
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

CString CFitmentChargeDlg::Shown(long double amount) const
{
    return CStringHelper::FormateFloat(amount, m_digit);
}

void CFitmentChargeDlg::AreaAmount(int index)
{
    const ChargeItem& item = kItems[index];
    // The area counts with its decimals: price 2.5 and area 98.6 give 246.5 before Shown formats
    // it.
    SetDlgItemText(item.amount, Shown(CStringHelper::atold(Text(item.price)) * CStringHelper::atold(Text(item.base))));
}

void CFitmentChargeDlg::CountAmount(int index)
{
    const ChargeItem& item = kItems[index];
    // Only the whole part of the count is used, unlike the area: price 10 and count 3.7 give 30.
    SetDlgItemText(item.amount, Shown(CStringHelper::atold(Text(item.price)) * LeadingNumber(Text(item.base))));
}

void CFitmentChargeDlg::SetSum()
{
    double total = 0;
    for (int i = 0; i < 7; ++i) {
        const ChargeItem& item = kItems[i];
        // Collected items are ticked as well, so the total covers the whole application and not
        // just what is added now.
        if (!IsChecked(item.box))
            continue;
        // An area item set to fixed is read from its fixed edit, and all others from the computed
        // amount. With item 0 by area at 250, item 1 fixed at 300 and item 3 unticked at 20, the
        // total is 550.
        const int source = i < kAreaItems && !IsChecked(item.byArea) ? item.fixedAmount : item.amount;
        total += static_cast<double>(CStringHelper::atold(Text(source)));
    }
    // The total goes in before the received sum, because the latter's change handler subtracts the
    // total. Each recalculation also resets the received sum to the total, replacing what the user
    // typed and bringing the difference to zero.
    SetDlgItemText(IDC_TOTAL, Shown(total));
    SetDlgItemText(IDC_RECEIVED, Shown(total));
    // Once something is recalculated the form may differ from what is stored, so saving opens and
    // voiding closes until the dialog is opened again.
    GetDlgItem(IDC_SAVE)->EnableWindow(TRUE);
    GetDlgItem(IDC_BLANKOUT)->EnableWindow(FALSE);
}

void CFitmentChargeDlg::OnChangeReceived()
{
    // Positive means more was received than is due: 600 against a total of 550 shows 50, and 500
    // shows -50.
    SetDlgItemText(IDC_DIFFERENCE,
                   Shown(CStringHelper::atold(Text(IDC_RECEIVED)) - CStringHelper::atold(Text(IDC_TOTAL))));
}

void CFitmentChargeDlg::OnChangeAreaPrice(UINT id)
{
    AreaAmount(ItemOf(&ChargeItem::price, id));
    // The by-area amounts have no change handler of their own, so the sum has to be called for
    // here.
    SetSum();
}

void CFitmentChargeDlg::OnChangeCountInput(UINT id)
{
    // The id may be a price or a count, and the price column is searched first. For 4004 that
    // gives -1, and the second search finds it as the count of item 4.
    const int byPrice = ItemOf(&ChargeItem::price, id);
    CountAmount(byPrice >= 0 ? byPrice : ItemOf(&ChargeItem::base, id));
    SetSum();
}

void CFitmentChargeDlg::OnChangeAmount()
{
    // Typed fixed amounts arrive here, and so do the amounts written by CountAmount. A count input
    // therefore sums twice, with the same result.
    SetSum();
}

void CFitmentChargeDlg::OnKillfocusNumber(UINT id)
{
    CheckNumberEdit(GetDlgItem(static_cast<int>(id)));
}

void CFitmentChargeDlg::OnAreaItemCheck(UINT id)
{
    // Unticking closes the item's inputs but keeps their texts; SetSum leaves the item out by its
    // box.
    EnableItem(ItemOf(&ChargeItem::box, id));
    SetSum();
}

void CFitmentChargeDlg::OnCountItemCheck(UINT id)
{
    EnableItem(ItemOf(&ChargeItem::box, id));
    SetSum();
}

void CFitmentChargeDlg::OnByAreaRadio(UINT id)
{
    EnableItem(ItemOf(&ChargeItem::byArea, id));
}

void CFitmentChargeDlg::OnFixedRadio(UINT id)
{
    EnableItem(ItemOf(&ChargeItem::fixed, id));
}

Notice CFitmentChargeDlg::Save(CString& chargeTime, int flag)
{
    FitmentCharge charge{m_applyId, m_roomId, {}, {}, {}, {}, {}, chargeTime, CPopedomMng::GetPopedomMng()->GetID(),
                         m_listed};
    bool marked[7] = {};
    for (int i = 0; i < 7; ++i) {
        const ChargeItem& item = kItems[i];
        // An unticked item is passed on as zeros, whatever its edits still show.
        charge.prices[i] = "0.0";
        charge.amounts[i] = "0.0";
        charge.counts[i] = "0";
        if (!IsChecked(item.box))
            continue;
        if (i < kAreaItems && !IsChecked(item.byArea)) {
            // A fixed item keeps the price 0.0 and gets the count 1; the zero price is what
            // ShowStoredItem later recognises it by.
            charge.amounts[i] = Text(item.fixedAmount);
            charge.counts[i] = "1";
        } else {
            charge.prices[i] = Text(item.price);
            charge.amounts[i] = Text(item.amount);
            charge.counts[i] = Text(item.base);
        }
        // When collecting, only items whose box is still enabled are marked, so the receipt names
        // what is taken now and not what was collected before. When voiding, with flag 0, each
        // ticked item is marked.
        marked[i] = IsEnabled(item.box) || flag == 0;
    }
    charge.total = CStringHelper::FormateFloat(CStringHelper::atold(Text(IDC_TOTAL)), -1);
    charge.received = Text(IDC_RECEIVED);
    CStringHelper::FormateFloat(charge.received, -1);
    // This builds a quoted, comma-separated list that starts with an empty entry. Each name adds
    // itself and an opening for the next, and the last two characters are cut off at the end: one
    // name A gives '','A', and no name gives ''.
    m_printList = "'','";
    for (int i = 0; i < 7; ++i) {
        CStringHelper::FormateFloat(charge.prices[i], -1);
        CStringHelper::FormateFloat(charge.amounts[i], -1);
        CStringHelper::FormateFloat(charge.counts[i], -1);
        // A ticked item whose amount is zero is not put on the receipt.
        if (marked[i] && CStringHelper::atold(charge.amounts[i]) != 0)
            m_printList += GetFeeName(i) + "','";
    }
    m_printList = m_printList.Left(m_printList.GetLength() - 2);
    // Voiding uses only the ids and the total read by IsVoidable; the charge gathered above goes
    // to the collecting branch alone.
    return flag == 0 ? VoidFitment({m_applyId, m_roomId, m_ownerId, m_listedSum})
                     : CollectFitmentCharge(charge, chargeTime);
}

void CFitmentChargeDlg::OnSaveButton()
{
    if (MessageBox("确认要保存吗？ ", "确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    CString chargeTime = CStringHelper::GetCurTime();
    // A failed save leaves the dialog open, so the input can be corrected or tried again.
    if (const Notice failure = Save(chargeTime, 1)) {
        ShowNotice(this, failure);
        return;
    }
    // The charge is already stored at this point, so declining the print undoes nothing. The
    // receipt query uses chargeTime as it stands after Save, which takes it by reference.
    if (MessageBox("保存成功！是否打印单据？", "成功", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        ShowPrintDlg(GetFitmentDepositSql(m_roomNum, chargeTime, m_applyId, m_printList), FALSE, 1049, "现金", 0);
    EndDialog(IDOK);
}

void CFitmentChargeDlg::OnBlankOutButton()
{
    if (MessageBox("确认要将此装修单作废吗？", "确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The right is checked before Save is called, so a user without it changes nothing.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(kVoidRight, 0)) {
        MessageBox("对不起，您的权限不足!", "提示", MB_ICONINFORMATION);
        return;
    }
    // A void has no charge time; the empty text only fills the parameter that Save takes by
    // reference.
    CString noTime;
    if (const Notice failure = Save(noTime, 0))
        ShowNotice(this, failure);
    else
        MessageBox("你已成功完成装修作废！", "成功", MB_ICONINFORMATION);
    // Unlike saving, voiding closes the dialog after a failure too, so the next opening reads the
    // stored state afresh.
    EndDialog(IDOK);
}

void CFitmentChargeDlg::OnPrintButton()
{
    if (MessageBox("确认要打印单据吗？\n 注：只能打印已经收过的费用 ！", "确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CString sql;
    sql.Format("SELECT CHARGEDATE FROM FITMENTAPPLY with(nolock) WHERE ID = '%s' and isblank = '0' ORDER BY "
               "CHARGEDATE DESC",
               DoubleQuotes(m_applyId));
    const CString chargeTime = CAdoUtil::ExecuteString(sql);
    CString list = "'','";
    for (int i = 0; i < 7; ++i) {
        // A disabled box means a stored amount, because ShowStoredItem is what locks boxes. Items
        // ticked but not yet saved are left out this way.
        if (!IsEnabled(kItems[i].box))
            list += GetFeeName(i) + "','";
    }
    list = list.Left(list.GetLength() - 2);
    // Two quotes are what remains of the list when no item was added.
    if (list == "''") {
        MessageBox("没有收过的费用，打印项为空，不能打印！", "提示", MB_ICONINFORMATION);
        return;
    }
    ShowPrintDlg(GetFitmentDepositSql(m_roomNum, chargeTime, m_applyId, list), FALSE, 1049, "现金", 0);
}

void CFitmentChargeDlg::OnCloseButton()
{
    // Input that was not saved is dropped without a question.
    EndDialog(IDOK);
}

// The printed bill form, in 0.1 mm units with y growing upward: every y on
// the page is negative and text hangs below the point it is drawn at.

#include "basekit/CStringHelper.h"
#include "estatecore/bills/BillMerge.h"
#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/ListLayout.h"
#include "platform/afx/win/Dc.h"
#include "platform/rowgate/RowGate.h"

namespace {

// Each centre is the middle of a 45-wide column between x 1090 and 1450, rounded down: 1090 to
// 1135 gives 1112. A change here must go with the vertical lines in DrawFormFrame.
constexpr int kCellCentres[8] = {1112, 1157, 1202, 1247, 1292, 1337, 1382, 1427};  // 十万 ... 分
constexpr int kLinesPerPage = 4;
constexpr int kRemarkBytes = 48;

int Width(CDC* dc, const CString& text)
{
    return dc->GetTextExtent(text).cx;
}

int Height(CDC* dc, const CString& text)
{
    return dc->GetTextExtent(text).cy;
}

void CentredOnX(CDC* dc, int x, int y, const CString& text)
{
    dc->TextOut(x - Width(dc, text) / 2, y, text);
}

// The top at y plus half the text height, so that the text's middle is on y.
void CentredOnY(CDC* dc, int x, int y, const CString& text)
{
    dc->TextOut(x, y + Height(dc, text) / 2, text);
}

void Centred(CDC* dc, int x, int y, const CString& text)
{
    CentredOnY(dc, x - Width(dc, text) / 2, y, text);
}

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// An amount as the digits of its cells: 123.45 gives 12345, 0.5 gives 050.
CString AmountDigits(const CString& amount)
{
    // Rounding comes first, so at most two decimals are left to pad. A text without a point, such
    // as "7", gets both zeros and becomes 700; the last two digits are therefore the 角 and 分
    // cells.
    const CString rounded = CStringHelper::FormateFloat(CStringHelper::atold(amount), 2);
    const int point = rounded.Find('.');
    CString decimals = point >= 0 ? rounded.Mid(point + 1) : CString();
    while (decimals.GetLength() < 2)
        decimals += "0";
    return (point >= 0 ? rounded.Left(point) : rounded) + decimals;
}

// The digits right-aligned into the eight cells, "￥" before the highest;
// what does not fit is cut off at the left.
void DrawDigitCells(CDC* dc, const CString& digits, int top)
{
    // Counting the sign as one character, 12345 makes six characters, first is 2 and cells 2 to 7
    // are filled. Eight digits make nine characters, and the sign is the one that drops out.
    CString shown = "￥" + digits;
    if (shown.GetLength() > 8)
        shown = shown.Right(8);
    const int first = 8 - shown.GetLength();
    for (int cell = first; cell < 8; ++cell)
        CentredOnX(dc, kCellCentres[cell], top, shown.Mid(cell - first, 1));
}

// A font made for one part of the form, the previous one selected again after it.
class FontInUse {
public:
    FontInUse(CDC* dc, int height, int width, int weight, BYTE family) : m_dc(dc)
    {
        m_font.CreateFont(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, family, kFormFace);
        m_previous = dc->SelectObject(&m_font);
    }
    ~FontInUse()
    {
        // The old font must go back first: a GDI font may not be deleted while it is selected into
        // a device context.
        m_dc->SelectObject(m_previous);
        m_font.DeleteObject();
    }
    // A copy would restore the old font and delete the same one a second time.
    FontInUse(const FontInUse&) = delete;
    FontInUse& operator=(const FontInUse&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_previous;
};

}  // namespace

CString CShowPrintDlg::DigitToCapital(CString digit)
{
    static const char* const kCapitals[] = {"零", "壹", "贰", "参", "肆", "伍", "陆", "柒", "捌", "玖"};
    // Anything but a single decimal digit gives an empty text, which also keeps the table index
    // within 0 to 9.
    if (digit.GetLength() != 1 || digit[0] < '0' || digit[0] > '9')
        return {};
    return kCapitals[digit[0] - '0'];
}

// Reads the rows by position, in the column order of the query that WriteBillRows builds. The
// document must already be started on dc, since only pages are begun and ended here. A failed read
// returns before the first page and leaves m_result alone; a query without rows still puts out one
// page.
void CShowPrintDlg::PrintBills(CString query, CDC* dc, BOOL frame)
{
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(query, rows))
        return;
    m_result = 1;
    auto newPage = [&] {
        dc->StartPage();
        if (frame)
            DrawFormFrame(dc);
    };
    newPage();
    int number = 1;
    for (size_t index = 0; index < rows.size(); ++index) {
        const auto& row = rows[index];
        // These members are set before the line is drawn because ShowBillHead, SetPrinted and
        // ShowFooter take their values from them.
        m_room = row[0];
        m_customer = row[1];
        m_chargeTime = row[2];
        m_billRemark = row[10];
        m_paidTotal = row[11];
        const PrintedLine line{
            row[4], row[7], row[9], row[8], CStringHelper::FormateFloat(CStringHelper::atold(row[5]), -1), row[3]};
        // The last row leaves the loop without a new page, so the single EndPage below closes the
        // page in use and no blank one follows.
        if (index + 1 == rows.size()) {
            PrintBillLine(line, number, dc, row[6], TRUE);
            break;
        }
        // Rows belong to one bill while bill number and charge time both match, so a bill's rows
        // must arrive side by side. A bill of six lines fills one page with four, without a
        // footer, and prints the other two and the footer on the next.
        const auto& next = rows[index + 1];
        if (next[6] == row[6] && next[2] == row[2]) {
            PrintBillLine(line, number, dc, row[6], FALSE);
            if (number < kLinesPerPage) {
                ++number;
                continue;
            }
        } else {
            PrintBillLine(line, number, dc, row[6], TRUE);
        }
        dc->EndPage();
        newPage();
        number = 1;
    }
    dc->EndPage();
}

void CShowPrintDlg::DrawFormFrame(CDC* dc)
{
    {
        FontInUse title(dc, 54, 27, FW_BOLD, FF_SWISS);
        dc->TextOut(900, -50, m_mode == kDunningMode ? "催缴单据" : m_mode == kRefundMode ? "退款单据" : "收款收据");
    }
    dc->TextOut(520, -140, "客户名称:");
    dc->TextOut(120, -140, "客户编号:");

    // The null brush makes Rectangle draw an outline only. The brush it replaces is selected again
    // at the end of the function.
    CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(100, -180, 1900, -750);
    // These lines leave four item rows of 90 units between -285 and -645, which is what
    // kLinesPerPage counts on; the row below them holds the total.
    for (int y : {-285, -375, -465, -555, -645})
        Line(dc, 100, y, 1900, y);

    const int half = Width(dc, "项  目") / 2;
    Centred(dc, 325, -232, "项  目");
    CentredOnY(dc, 640 - half, -232, "单  位");
    CentredOnY(dc, 820 - half, -232, "数  量");
    CentredOnY(dc, 1000 - half, -232, m_mode == kDunningMode ? "到期日" : "单  价");
    CentredOnY(dc, 1270 - half, -206, "金      额");
    Centred(dc, 1675, -232, "备  注");

    for (int x : {550, 730, 910})
        Line(dc, x, -180, x, -645);
    // The borders of the amount column run on to -750, since the total row has digit cells too,
    // while the separators above stop at -645.
    for (int x : {1090, 1450})
        Line(dc, x, -180, x, -750);
    for (int x = 1135; x <= 1450; x += 45)
        Line(dc, x, -232, x, -750);
    Line(dc, 1090, -232, 1450, -232);

    CentredOnY(dc, 120, -676, "合  计");
    CentredOnY(dc, 120, -707, "人民币");
    const int totalWidth = Width(dc, "合  计");
    CentredOnY(dc, 125 + totalWidth, -702, "(大写)");
    // The unit words advance by one character width plus 60. ShowFooter spaces its capitals by the
    // same rule, so both must change together.
    int x = 185 + totalWidth + Width(dc, "(大写)");
    for (const char* unit : {"拾", "万", "仟", "佰", "拾", "元", "角", "分"}) {
        CentredOnY(dc, x, -702, unit);
        x += Width(dc, "拾") + 60;
    }

    dc->TextOut(120, -770, "填票人：");
    if (m_mode != kDunningMode) {
        dc->TextOut(520, -770, m_mode == kRefundMode ? "退款人：" : "收款人：");
        dc->TextOut(1000, -770, "单位名称（盖章）：");
    }
    int cell = 0;
    for (const char* place : {"十", "万", "千", "百", "十", "元", "角", "分"})
        Centred(dc, kCellCentres[cell++], -258, place);
    dc->SelectObject(static_cast<CBrush*>(brush));
}

void CShowPrintDlg::ShowBillHead(CDC* dc)
{
    dc->TextOut(100, -70, m_settings.company);
    dc->TextOut(520 + Width(dc, "客户名称: "), -140, m_customer);
    const CString payment = "支付方式: " + m_payment;
    dc->TextOut(1020 + Width(dc, payment), -140, payment);
    CString room = m_room;
    // Only a number with something before its dash is split. The work is done on a copy, so m_room
    // keeps the full number.
    if (room.Find('-') > 0) {
        CString head;
        CStringHelper::DismemberCString(head, room, "-");
    }
    dc->TextOut(120 + Width(dc, "客户编号: "), -140, room);
    dc->TextOut(1850 - Width(dc, m_chargeTime), -140, m_chargeTime);
    dc->TextOut(120 + Width(dc, "填票人："), -770, m_printer);
}

void CShowPrintDlg::PrintBillLine(const PrintedLine& line, int number, CDC* dc, CString billNumber, BOOL last)
{
    // The first line of each page brings the head with it, so a bill that runs over repeats it on
    // the next page. Dunning notes are not marked as printed and show no collector or bill number.
    if (number == 1) {
        if (m_mode != kDunningMode)
            SetPrinted(m_chargeTime, m_mode, m_room);
        ShowBillHead(dc);
        if (m_mode != kDunningMode) {
            // The printer's name stands in for an empty collector, and the member keeps it for the
            // pages that follow.
            if (m_collector.IsEmpty())
                m_collector = m_printer;
            dc->TextOut(520 + Width(dc, "收款人："), -770, m_collector);
            if (m_settings.numbered)
                dc->TextOut(1320 + Width(dc, "单位名称（盖章）："), -770, "NO: " + billNumber);
        }
    }
    // The middle of item row number: 1 gives -330, halfway between the lines at -285 and -375, and
    // 4 gives -600.
    const int middle = -(240 + 90 * number);
    Centred(dc, 325, middle, line.name);
    Centred(dc, 640, middle, line.unit);
    Centred(dc, 820, middle, line.quantity);
    Centred(dc, 1000, middle, line.unitPrice);
    const int digitsMiddle = -(245 + 90 * number);
    DrawDigitCells(dc, AmountDigits(line.amount), digitsMiddle + Height(dc, "0") / 2);

    // An empty name borrows the height of one character, so that the remark starts at the same
    // level as beside a named line.
    const int lineTop = middle + Height(dc, line.name.IsEmpty() ? CString("项") : line.name) / 2;
    // Measured while the small font is selected but needed after it is gone, when ShowFooter
    // places its text by it.
    int remarkHeight = 0;
    {
        FontInUse small(dc, 24, 12, 0, FF_SWISS);
        remarkHeight = Height(dc, "备");
        int top = lineTop - 10;
        for (const CString& piece : SplitByGbkBytes(line.remark, kRemarkBytes)) {
            dc->TextOut(1455, top, piece);
            top -= remarkHeight;
        }
    }
    if (last && !m_paidTotal.IsEmpty())
        ShowFooter(dc, remarkHeight);
}

// The paid total in the digit cells of the total row and in capitals before
// the unit words; the bill's remark beside them.
void CShowPrintDlg::ShowFooter(CDC* dc, int remarkHeight)
{
    // Walks from the lowest digit, k = 0, to the left. For 123.45 the digits are 12345: k = 0 puts
    // 5 in cell 7 and 伍 before 分, k = 5 draws the sign in cell 2, and the places from k = 5 on
    // show ╳ instead of a capital.
    const CString digits = AmountDigits(m_paidTotal);
    const int length = digits.GetLength();
    const int base = Width(dc, "合  计(大写)") + 150;
    const int capitalsTop = remarkHeight / 2 - 697;
    for (int k = 0; k < 8; ++k) {
        const int cell = 7 - k;
        CString capital = "╳";
        if (k < length) {
            const CString digit = digits.Mid(length - 1 - k, 1);
            CentredOnX(dc, kCellCentres[cell], remarkHeight / 2 - 702, digit);
            capital = DigitToCapital(digit);
        } else if (k == length) {
            CentredOnX(dc, kCellCentres[cell], remarkHeight / 2 - 702, "￥");
        }
        const int w = Width(dc, capital);
        dc->TextOut((w + 60) * (7 - k) + base - w / 2 + 5, capitalsTop, capital);
    }
    int top = capitalsTop;
    for (const CString& piece : SplitByGbkBytes(m_billRemark, kRemarkBytes)) {
        // An empty remark draws nothing, even if the split hands back an empty piece.
        if (m_billRemark.IsEmpty())
            break;
        dc->TextOut(1460, top, piece);
        top -= Height(dc, piece);
    }
}

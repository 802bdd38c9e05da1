/*
 * Fills receipts for recorded bills into the spreadsheet templates and writes their amounts in
 * capital numerals. PrintFY picks the bills from feebill, gets the quoted charge ids of each from
 * GetEntityIDs and passes them to PrintSD and PrintProperty, while PrintQT works from the bill's
 * own lines. These three work out the cell values, turn the amount into words through Capitals and
 * GetBigMoney, and end in Print, which fills the template and shows a temporary copy. A FALSE
 * travels back up with its reason and stops the run. The preview that SetPreview replaces and
 * Print reads is shared by all receipts.
 */
#include "estatecore/bills/CPrintCom.h"

#include "basekit/CStringHelper.h"
#include "estatecore/bills/office/ReceiptOffice.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/Process.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

// Indexed by the digit's value, so the ten numerals must stay in ascending order with 零 first.
const char kDigitWords[] = "零壹贰叁肆伍陆柒捌玖";
// Indexed by the place counted from the units: place 0 is 圆, place 4 is 万, place 8 is 亿. It holds
// sixteen units, and kMaxIntegerDigits must not exceed that, or the highest digits would get no
// unit.
const char kUnitWords[] = "圆拾佰仟万拾佰仟亿拾佰仟万拾佰仟";
constexpr int kMaxIntegerDigits = 16;

// The index counts whole characters of the CString, not bytes of the literal.
CString Word(const char* words, int index)
{
    return CString(words).Mid(index, 1);
}

BOOL AllDigits(const CString& text)
{
    return text.SpanIncluding("0123456789").GetLength() == text.GetLength() ? TRUE : FALSE;
}

// The integer part from the units place upward; each group of four places
// names 万 or 亿 only when one of its digits is not zero, or for the units.
CString IntegerWords(const CString& digits)
{
    // Zero on its own would leave the loop below as a bare 圆.
    if (digits == "0")
        return "零圆";
    CString words;
    const int count = digits.GetLength();
    // Words are put in front as k climbs from the units. "105" gives 伍圆, then 零伍圆, then 壹佰零伍圆.
    for (int k = 0; k < count; ++k) {
        const TCHAR digit = digits[count - 1 - k];
        const CString unit = Word(kUnitWords, k);
        if (digit != '0') {
            words = Word(kDigitWords, digit - '0') + unit + words;
        } else if (k % 4 == 0) {
            // The up to four digits that share this unit. In "100000" place 4 is a zero, but its
            // group is "10", so 万 still goes in and the result is 壹拾万圆. In "100000000" the group
            // is "0000" and 万 is left out.
            const CString group = digits.Mid(std::max(0, count - k - 4), std::min(4, count - k));
            if (k == 0 || group.SpanIncluding("0").GetLength() != group.GetLength())
                words = unit + words;
        } else if (digits[count - k] != '0') {
            // A run of zeros gets one 零, added at its lowest zero, the one whose right neighbour
            // is not zero. "10005" has three zeros and gives 壹万零伍圆.
            words = "零" + words;
        }
    }
    return words;
}

}  // namespace

// Brings the text to a plain form first, then words the integer part and at most two decimals.
// "0.50" becomes ".5", then "0.5", and ends as 零圆伍角.
BOOL CPrintCom::GetBigMoney(CString amount, CString& capitals)
{
    amount.Trim();
    if (amount.IsEmpty()) {
        capitals.Empty();
        return TRUE;
    }
    amount.TrimLeft('0');
    const int point = amount.Find('.');
    // Trailing zeros are dropped only behind a decimal point; without this test "60" would become
    // "6".
    if (point >= 0)
        amount.TrimRight('0');
    if (amount.IsEmpty())
        amount = "0";
    if (amount[0] == '.')
        amount = "0" + amount;
    const int dot = amount.Find('.');
    const CString integer = dot >= 0 ? amount.Left(dot) : amount;
    const CString decimals = dot >= 0 ? amount.Mid(dot + 1) : CString();
    // A minus sign, a thousands comma or a second point lands in one of the two parts and fails
    // the digit check, so negative amounts are refused.
    if (integer.IsEmpty() || integer.GetLength() > kMaxIntegerDigits || !AllDigits(integer) || !AllDigits(decimals))
        return FALSE;

    CString words = IntegerWords(integer);
    BOOL anyDecimal = FALSE;
    // Decimals after the second are cut off, not rounded: "1.239" ends in 贰角叁分.
    for (int place = 0; place < 2 && place < decimals.GetLength(); ++place) {
        const TCHAR digit = decimals[place];
        if (digit == '0')
            continue;
        // A 分 without a 角 needs 零 between it and 圆, as in 壹拾圆零伍分 for "10.05".
        if (place == 1 && decimals[0] == '0')
            words += "零";
        words += Word(kDigitWords, digit - '0') + (place == 0 ? "角" : "分");
        anyDecimal = TRUE;
    }
    if (!anyDecimal)
        words += "整";
    capitals = words;
    return TRUE;
}

namespace {

// The receipt as a PDF in the desktop's viewer, from which the operator prints.
BOOL ShowInViewer(const CString& copy, CString& reason)
{
    if (!ShellExecute(nullptr, "open", copy, "", "", SW_SHOWNORMAL)) {
        reason = "不能打开收据预览。";
        return FALSE;
    }
    // This box holds up the caller on purpose: Print deletes the copy as soon as this function
    // returns, so the viewer must be finished with the file by then.
    AfxMessageBox("收据已在预览窗口中打开，打印完毕并关闭预览后请按“确定”。", MB_ICONINFORMATION);
    return TRUE;
}

CPrintCom::Preview& CurrentPreview()
{
    // Created at the first call, with the PDF viewer as the preview until SetPreview replaces it.
    static CPrintCom::Preview preview{"calc_pdf_Export", ".pdf", ShowInViewer};
    return preview;
}

CString SiteName()
{
    return CPopedomMng::GetPopedomMng()->GetValue("MRName");
}

CString ReceiptDate(CString chargeTime)
{
    // The parameter is a copy that is reformatted in place, so the caller's charge time stays as
    // it was.
    CStringHelper::DateFormate(chargeTime, "yyyy-mm-dd");
    return chargeTime;
}

CString TwoDecimals(double value)
{
    return CStringHelper::FormateFloat(value, 2);
}

// The callers pass the same text they print in digits, so both forms of the amount on a receipt
// agree.
BOOL Capitals(const CString& amount, CString& capitals, CString& reason)
{
    if (CPrintCom::GetBigMoney(amount, capitals))
        return TRUE;
    reason = "金额 " + amount + " 不能写成大写，收据未打印。";
    return FALSE;
}

}  // namespace

void CPrintCom::SetPreview(const Preview& preview)
{
    CurrentPreview() = preview;
}

BOOL CPrintCom::CanPrintSheets(CString& reason)
{
    std::string why;
    if (!ReceiptOfficeReady(why)) {
        reason = CString(why);
        return FALSE;
    }
    // Checked relative to the current folder, which is also where Print looks for its templates.
    // The first one missing is named in the reason.
    for (const char* receipt : {"config/wyf.xls", "config/qt.xls", "config/sf.xls", "config/df.xls"}) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(receipt, error)) {
            reason = CString("找不到电子表格收据模板 ") + receipt + "。";
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPrintCom::PrintFY(CString value, CString column, CString& reason)
{
    if (column.IsEmpty())
        column = "groupid";
    CString sql;
    // The column goes into the statement as it stands and must be a column name of feebill; the
    // value is a quoted literal.
    sql.Format("select name, roomid, id, chargetime, opid from feebill where %s = '%s'", column, DoubleQuotes(value));
    CAdoRows bills;
    CAdoUtil::ReadRows(sql, bills);
    // Held for the whole loop, so the receipts of all the bills are made within one session.
    const ReceiptOfficeSession office;
    for (const auto& bill : bills) {
        const CString& name = bill[0];
        const CString& room = bill[1];
        const CString& id = bill[2];
        const CString& time = bill[3];
        const CString ids = GetEntityIDs(id);
        // The order is meter charges, property fee, other charges. The first failure ends the run;
        // receipts shown before it have already gone out.
        if (!PrintSD(time, room, name, id, ids, reason) || !PrintProperty(time, room, name, id, ids, reason) ||
            !PrintQT(time, room, name, id, bill[4], reason))
            return FALSE;
    }
    return TRUE;
}

CString CPrintCom::GetEntityIDs(CString billId)
{
    CString sql;
    sql.Format("select entityid from feebillitem where pid = '%s'", DoubleQuotes(billId));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return {};
    // The empty literal in front keeps the list valid SQL when the bill has no lines: it is then
    // '' instead of nothing between the brackets.
    CString ids = "'',";
    for (const auto& row : rows) {
        // The ids go into the in-list as literals, so each is quoted on its own.
        CString entity = DoubleQuotes(row[0]);
        // One line can hold several merged ids. "a,b" becomes a','b here, and the quotes added
        // below close it to 'a','b'.
        entity.Replace(",", "','");
        ids += "'" + entity + "',";
    }
    return ids.Left(ids.GetLength() - 1);
}

CString CPrintCom::GetUnitPrice(CString chargeName)
{
    CString sql;
    sql.Format("select unitprice from waterchargeitem where chargename = '%s'", DoubleQuotes(chargeName));
    return CAdoUtil::ExecuteString(sql);
}

// The ids must be the quoted list from GetEntityIDs, since they go into the statement unchanged.
double CPrintCom::GetACharge(CString ids, CString room, CString name)
{
    CString sql;
    sql.Format("select sum(convert(float, charge)) from oncecharge where id in (%s) \t\tand roomid = '%s' and pid <> "
               "'0' and name = '%s'",
               ids, DoubleQuotes(room), DoubleQuotes(name));
    return static_cast<double>(CStringHelper::atold(CAdoUtil::ExecuteString(sql)));
}

CString CPrintCom::GetBDate(CString ids, CString room, CString kind)
{
    CString sql;
    // The latest reading of the same room and kind before the bill's earliest one. With bill
    // readings from March and April and an older one from February, the period begins in February.
    sql.Format("select top 1 readtime from watandele where roomid = '%s' and type = '%s' and readtime < (select "
               "min(readtime) from watandele where id in (%s)) order by readtime desc",
               DoubleQuotes(room), DoubleQuotes(kind), ids);
    CString begin = CAdoUtil::ExecuteString(sql);
    if (begin.IsEmpty()) {
        sql.Format("select top 1 readtime from watandele where id in (%s) order by readtime ", ids);
        begin = CAdoUtil::ExecuteString(sql);
    }
    // Ten characters are the length of a yyyy-mm-dd date; a time behind it is cut off.
    return begin.Left(10);
}

void CPrintCom::GetComInfo(CString& unitPrice, CString& quantity, CString billId)
{
    CString sql;
    sql.Format("select unitprice, amount from feebillitem where pid = '%s'", DoubleQuotes(billId));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return;
    // Takes the first row alone. Without rows both arguments keep what the caller put in, which
    // for PrintProperty means empty cells.
    unitPrice = rows[0][0];
    quantity = rows[0][1];
}

BOOL CPrintCom::PrintSD(CString chargeTime, CString room, CString name, CString, CString ids, CString& reason)
{
    CString sql;
    // One row, and so one receipt, for each meter kind. The two shared fees are left out here
    // because GetACharge adds them from oncecharge below.
    sql.Format("select sum(convert(float,begindata)) as bdata, sum(convert(float, enddata)) as edata, "
               "sum(convert(float, charge)) as charge, type from watandele  where name <> '公摊电费' and name <> "
               "'公摊水费' and id in(%s) group by TYPE",
               ids);
    CAdoRows kinds;
    CAdoUtil::ReadRows(sql, kinds);
    const CString date = ReceiptDate(chargeTime);
    for (const auto& kind : kinds) {
        const bool electric = kind[3] == "电表";
        const CString word = electric ? "电费" : "水费";
        const CString shared = electric ? "公摊电费" : "公摊水费";
        const double begin = static_cast<double>(CStringHelper::atold(kind[0]));
        const double end = static_cast<double>(CStringHelper::atold(kind[1]));
        const double sharedAmount = GetACharge(ids, room, shared);
        const CString total = TwoDecimals(sharedAmount + static_cast<double>(CStringHelper::atold(kind[2])));
        CString capitals;
        if (!Capitals(total, capitals, reason))
            return FALSE;
        // The price of the item the readings were taken for.
        sql.Format("select top 1 name from watandele where id in (%s) and type = '%s' and name <> '%s'", ids,
                   DoubleQuotes(kind[3]), shared);
        // The cells and values are paired by position, and the count given to Print must match
        // both. Quantity is the difference of the sums: readings 100 to 150 and 150 to 180 give
        // 330 - 250 = 80.
        const CString cells[] = {"b2", "l3", "f4", "o4", "f5", "s5", "f6", "n6", "u6", "f8", "p7", "p8"};
        const CString values[] = {SiteName() + word + "专用收据",
                                  date,
                                  name,
                                  room,
                                  GetBDate(ids, room, kind[3]) + " - " + date,
                                  GetUnitPrice(CAdoUtil::ExecuteString(sql)),
                                  CStringHelper::FormateFloat(begin, -1),
                                  CStringHelper::FormateFloat(end, -1),
                                  CStringHelper::FormateFloat(end - begin, -1),
                                  TwoDecimals(sharedAmount),
                                  total + "元",
                                  capitals};
        if (!Print(electric ? "config\\df.xls" : "config\\sf.xls", cells, values, 12, reason))
            return FALSE;
    }
    return TRUE;
}

BOOL CPrintCom::PrintProperty(CString chargeTime, CString room, CString name, CString billId, CString ids,
                              CString& reason)
{
    CString sql;
    // The sort matters, because the first and last rows become the two ends of the printed period.
    sql.Format("select charge, chargeyear, chargemonth from propertyfee where id in(%s) and pid = '0' and style = "
               "'物业费' order by chargeyear, chargemonth",
               ids);
    CAdoRows months;
    if (!CAdoUtil::ReadRows(sql, months) || months.empty())
        return TRUE;
    double sum = 0;
    for (const auto& month : months)
        sum += static_cast<double>(CStringHelper::atold(month[0]));
    const auto word = [](const std::vector<CString>& month) { return month[1] + "年" + month[2] + "月"; };
    CString period;
    // The number in brackets counts the charge rows, so three rows from January to March give 3个月.
    period.Format("%s-%s(%d个月)", word(months.front()), word(months.back()), static_cast<int>(months.size()));
    const CString total = TwoDecimals(sum);
    CString capitals;
    if (!Capitals(total, capitals, reason))
        return FALSE;
    CString price, quantity;
    GetComInfo(price, quantity, billId);
    const CString cells[] = {"b2", "l3", "f4", "q4", "f5", "q5", "f6", "j7", "j8"};
    const CString values[] = {SiteName() + "物业费" + "专用收据",
                              ReceiptDate(chargeTime),
                              name,
                              room,
                              price,
                              quantity,
                              period,
                              total + "元",
                              capitals};
    return Print("config\\wyf.xls", cells, values, 9, reason);
}

BOOL CPrintCom::PrintQT(CString chargeTime, CString, CString name, CString billId, CString operatorId, CString& reason)
{
    CString sql;
    sql.Format("select username from operatorpopedom where id = '%s'", DoubleQuotes(operatorId));
    const CString user = CAdoUtil::ExecuteString(sql);
    // Meter and property lines have receipts of their own, so they are excluded; each line left
    // gets a separate receipt.
    sql.Format(
        "select charge, name, remark from feebillitem where pid = '%s' and type not in('水表','电表', '物业费') ",
        DoubleQuotes(billId));
    CAdoRows lines;
    CAdoUtil::ReadRows(sql, lines);
    for (const auto& line : lines) {
        const CString amount = TwoDecimals(static_cast<double>(CStringHelper::atold(line[0])));
        CString capitals;
        if (!Capitals(amount, capitals, reason))
            return FALSE;
        const CString cells[] = {"b2", "l3", "f4", "f5", "f6", "j7", "j8", "m9"};
        const CString values[] = {SiteName() + "零星收费专用收据",
                                  ReceiptDate(chargeTime),
                                  name,
                                  line[1],
                                  line[2],
                                  amount + "元",
                                  capitals,
                                  user};
        if (!Print("config\\qt.xls", cells, values, 8, reason))
            return FALSE;
    }
    return TRUE;
}

BOOL CPrintCom::Print(CString templatePath, const CString* cells, const CString* values, int count, CString& reason)
{
    // The callers write template names with backslashes, which are not separators for the path
    // built here.
    templatePath.Replace("\\", "/");
    const std::string path = (std::filesystem::current_path() / templatePath.toStdString()).string();
    std::vector<ReceiptCell> filled;
    for (int i = 0; i < count; ++i)
        filled.push_back({cells[i].toStdString(), values[i].toStdString()});
    // A copy, so a SetPreview call while this receipt is open takes effect from the next one.
    const Preview preview = CurrentPreview();
    const auto show = [&preview](ReceiptSheet& sheet, std::string& why) {
        // A writable array, because mkdtemp replaces the six X with the name it created.
        char folder[] = "/tmp/receipt-XXXXXX";
        if (!mkdtemp(folder)) {
            why = "不能建立收据预览的临时目录。";
            return false;
        }
        const std::string copy = std::string(folder) + "/receipt" + preview.suffix.toStdString();
        CString failure;
        // The viewer runs only after the copy was saved. If it fails, the comma expression moves
        // its message into why and still yields false.
        const bool shown = sheet.SaveCopy(copy, preview.format.toStdString(), why) &&
                           (preview.show(CString(copy), failure) || (why = failure.toStdString(), false));
        std::error_code error;
        // Removed after success and failure alike; an error in removing it does not change the
        // result.
        std::filesystem::remove_all(folder, error);
        return shown;
    };
    std::string why;
    if (FillReceipt(path, filled, show, why))
        return TRUE;
    reason = CString(why);
    return FALSE;
}

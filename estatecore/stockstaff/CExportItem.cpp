#include "estatecore/stockstaff/CExportItem.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CExportCont.h"
#include "estatecore/stockstaff/CExportMa.h"
#include "estatecore/stockstaff/CMaItemDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_NUMBER = 3048,
    IDC_DEPOT = 3030,
    IDC_PERSON = 3054,
    IDC_DEPT = 3064,
    IDC_PURPOSE = 3051,
    IDC_DATE = 3056,
    IDC_REMARK = 3015
};

void FillEnumeration(CComboBox* combo, const CString& enumeration)
{
    CString sql;
    sql.Format("SELECT NAME FROM ENUMERATEVALUE WHERE PID IN (SELECT ID FROM ENUMERATEMAIN WHERE NAME = '%s')",
               DoubleQuotes(enumeration));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CString names;
    for (const auto& row : rows)
        names += row[0] + ",";
    CViewKitHelper::FillComboBox(combo, names, ",");
}

void SelectByPrefix(CComboBox* combo, const CString& text)
{
    combo->SetCurSel(text.IsEmpty() ? 1 : combo->FindString(0, text));
}

// Moves the stock taken by the document's lines back to one depot and out of
// the other, inside the caller's transaction; FALSE when the new depot does
// not hold it.
BOOL MoveTakenStock(const CString& id, const CString& from, const CString& to)
{
    CString sql;
    sql.Format("SELECT CODENAME, AMOUNT FROM EXPORTCONTENT WHERE PID = '%s'", DoubleQuotes(id));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    for (const auto& row : rows) {
        const int amount = LeadingNumber(row[1]);
        if (!CExportCont::AddStock(row[0], from, amount) ||
            CExportCont::SubtractStock(row[0], to, amount) != StockLedger::kDone)
            return FALSE;
    }
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CExportItem, CBusinessDlg)
END_MESSAGE_MAP()

void CExportItem::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    const int ids[] = {IDC_NUMBER, IDC_PERSON, IDC_PURPOSE, IDC_REMARK};
    for (int index = 0; index < 4; ++index)
        DDX_Control(dx, ids[index], m_edits[index]);
}

CTime* CExportItem::SetTime(CString text)
{
    return CMaItemDlg::SetTime(text);
}

BOOL CExportItem::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    auto* date = static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE));
    const CTime lowest(1970, 1, 2, 0, 0, 0);
    const CTime highest(2038, 1, 18, 0, 0, 0);
    date->SetRange(&lowest, &highest);
    auto* depot = static_cast<CComboBox*>(GetDlgItem(IDC_DEPOT));
    auto* dept = static_cast<CComboBox*>(GetDlgItem(IDC_DEPT));
    FillEnumeration(depot, "仓库");
    FillEnumeration(dept, "领用部门");
    if (CExportMa::m_bModifyItemMode == 1) {
        SetDlgItemText(IDC_NUMBER, CExportMa::m_strItemCol1);
        SetDlgItemText(IDC_PERSON, CExportMa::m_strItemCol3);
        SetDlgItemText(IDC_PURPOSE, CExportMa::m_strItemCol5);
        SetDlgItemText(IDC_REMARK, CExportMa::m_strItemCol7);
        if (!CExportMa::m_strItemCol6.IsEmpty()) {
            CTime* time = SetTime(CExportMa::m_strItemCol6);
            date->SetTime(time);
            delete time;
        }
        SelectByPrefix(depot, CExportMa::m_strItemCol2);
        SelectByPrefix(dept, CExportMa::m_strItemCol4);
        SetDlgItemText(IDOK, "保存");
    }
    return TRUE;
}

void CExportItem::OnOK()
{
    if (!IsEditLegit(this))
        return;
    CString number;
    CString person;
    CString purpose;
    CString remark;
    GetDlgItemText(IDC_NUMBER, number);
    GetDlgItemText(IDC_PERSON, person);
    GetDlgItemText(IDC_PURPOSE, purpose);
    GetDlgItemText(IDC_REMARK, remark);
    CTime time;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE))->GetTime(time);
    const CString date = CStringHelper::TimeToString(time, 0);
    const CString depot = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_DEPOT)));
    const CString dept = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_DEPT)));
    if (number.IsEmpty() || person.IsEmpty()) {
        ShowNotice(this,
                   {number.IsEmpty() ? "对不起，单据号不能为空，请输入你要添加的单据号。" : "对不起，领用人不能为空。",
                    NoticeIcon::Warning, "温馨提示"});
        return;
    }
    const bool changing = CExportMa::m_bModifyItemMode == 1;
    Notice refusal;
    {
        CTransactionGuard guard;
        CString sql;
        sql.Format("SELECT * FROM EXPORTMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(number));
        CAdoRows found;
        CAdoUtil::ReadRows(sql, found);
        if (!found.empty() && (!changing || number != CExportMa::m_strItemCol1)) {
            refusal = {"对不起，该单据号已经存在，请重新输入新的单据号。", NoticeIcon::Warning, "提示"};
        } else if (changing && depot != CExportMa::m_strItemCol2 &&
                   !MoveTakenStock(CExportMa::strItemID, CExportMa::m_strItemCol2, depot)) {
            refusal = {"你的库存数量小于你要提取的数量，请核对！", NoticeIcon::None, "警告"};
        } else {
            if (changing)
                sql.Format("UPDATE EXPORTMATERIAL SET DOCNUMBER = '%s', DEPOT = '%s', PERSON = '%s', USEDEPT = '%s', "
                           "PURPOSE = '%s', EXPORTDATE = '%s', REMARK = '%s' WHERE DOCNUMBER = '%s'",
                           DoubleQuotes(number), DoubleQuotes(depot), DoubleQuotes(person), DoubleQuotes(dept),
                           DoubleQuotes(purpose), DoubleQuotes(date), DoubleQuotes(remark),
                           DoubleQuotes(CExportMa::m_strItemCol1));
            else
                sql.Format("INSERT INTO EXPORTMATERIAL (ID, PID, DOCNUMBER, DEPOT, PERSON, USEDEPT, PURPOSE, "
                           "EXPORTDATE, REMARK) VALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
                           CMyHelper::CreateGUID(), DoubleQuotes(number), DoubleQuotes(depot), DoubleQuotes(person),
                           DoubleQuotes(dept), DoubleQuotes(purpose), DoubleQuotes(date), DoubleQuotes(remark));
            CAdoUtil::ExecuteNonQuerySql(sql);
            if (!guard.Commit())
                refusal = WriteFailed("保存失败！", guard.GetLastError());
        }
    }
    if (!refusal.text.IsEmpty()) {
        ShowNotice(this, refusal);
        return;
    }
    if (!changing)
        ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}

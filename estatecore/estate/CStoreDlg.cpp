#include "estatecore/estate/CStoreDlg.h"

#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

namespace first {

namespace {

enum : int {
    IDC_STORE_LIST = 4045,
    IDC_STALL_LIST = 4046,
    IDC_NUMBER = 4001,
    IDC_ISCHARGE = 4055,
    IDC_CHARGESTYLE = 4056,
    IDC_CHARGESTANDARD = 4033
};

ListFormLayout StoreLayout()
{
    return {IDC_STORE_LIST,
            "编号,名称,建筑面积,使用面积,商铺位置,是否收费,收费方式,收费标准,备注",
            {{IDC_NUMBER, "NUMBER"},
             {3006, "NAME"},
             {4030, "BUILDAREA"},
             {4031, "USERAREA"},
             {4039, "POSITION"},
             {IDC_ISCHARGE, "ISCHARGE", "是否"},
             {IDC_CHARGESTYLE, "CHARGESTYLE", "收费方式"},
             {IDC_CHARGESTANDARD, "CHARGESTANDARD"},
             {3015, "REMARK"}},
            0,
            listform::kStoreCaptions,
            "STORE",
            "商铺",
            false,
            false};
}

ListFormLayout StallLayout()
{
    return {IDC_STALL_LIST,
            "编号,面积,摊位类型,摊位地点,是否收费,收费方式,收费标准,备注",
            {{IDC_NUMBER, "NUMBER"},
             {3025, "AREA"},
             {4038, "TYPE"},
             {4039, "POSITION"},
             {IDC_ISCHARGE, "ISCHARGE", "是否"},
             {IDC_CHARGESTYLE, "CHARGESTYLE", "收费方式"},
             {IDC_CHARGESTANDARD, "CHARGESTANDARD"},
             {3015, "REMARK"}},
            0,
            listform::kStallCaptions,
            "STALL",
            "摊位",
            false,
            false};
}

}  // namespace

BEGIN_MESSAGE_MAP(CChargedPlaceDlg, CListFormDlg)
    ON_CBN_SELCHANGE(IDC_ISCHARGE, OnSelchangeIschargeCombo)
END_MESSAGE_MAP()

CString CChargedPlaceDlg::ListQuery() const
{
    CString columns;
    for (const ListFormField& field : m_layout.fields)
        columns += (columns.IsEmpty() ? "" : ",") + CString(field.column);
    CString sql;
    sql.Format("SELECT %s FROM %s WHERE PID = '%s'", columns, m_layout.table, DoubleQuotes(m_strPID));
    return sql;
}

CString CChargedPlaceDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT * FROM %s WHERE NUMBER = '%s' AND PID = '%s'", m_layout.table, DoubleQuotes(key),
               DoubleQuotes(m_strPID));
    return sql;
}

BOOL CChargedPlaceDlg::CheckRequired(const CStringArray& values)
{
    return values[0].IsEmpty() ? Refuse("对不起，编号不能为空！") : TRUE;
}

void CChargedPlaceDlg::OnSelchangeIschargeCombo()
{
    CString charged;
    GetDlgItemText(IDC_ISCHARGE, charged);
    const BOOL enable = charged != "否";
    GetDlgItem(IDC_CHARGESTYLE)->EnableWindow(enable);
    GetDlgItem(IDC_CHARGESTANDARD)->EnableWindow(enable);
    if (enable)
        return;
    auto* style = static_cast<CComboBox*>(GetDlgItem(IDC_CHARGESTYLE));
    style->SetCurSel(style->FindString(-1, ""));
    GetDlgItem(IDC_CHARGESTANDARD)->SetWindowText("");
}

void CChargedPlaceDlg::OnDelButton()
{
    DeleteSelectedRows();
}

BEGIN_MESSAGE_MAP(CStoreDlg, CChargedPlaceDlg)
    ON_NOTIFY(NM_CLICK, IDC_STORE_LIST, OnClickStoreList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_STORE_LIST, OnItemchangedStoreList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CStoreDlg::CStoreDlg(CWnd* parent) : CChargedPlaceDlg(4006, StoreLayout(), parent) {}

void CStoreDlg::OnClickStoreList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CStoreDlg::OnItemchangedStoreList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

BEGIN_MESSAGE_MAP(CStallDlg, CChargedPlaceDlg)
    ON_NOTIFY(NM_CLICK, IDC_STALL_LIST, OnClickStallList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_STALL_LIST, OnItemchangedStallList)
END_MESSAGE_MAP()

CStallDlg::CStallDlg(CWnd* parent) : CChargedPlaceDlg(4007, StallLayout(), parent) {}

void CStallDlg::OnClickStallList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CStallDlg::OnItemchangedStallList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

}  // namespace first

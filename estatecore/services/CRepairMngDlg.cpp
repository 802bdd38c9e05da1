/*
 * Describes the repair register as a RequestLayout for CRequestRegisterDlg, and adds a number
 * check on the two fee edits when the focus leaves them.
 */
#include "estatecore/services/CRepairMngDlg.h"

#include "estatecore/core/DialogFunctions.h"

namespace {

enum : int { IDC_PFEE = 19096, IDC_MAFEE = 1013 };

RequestLayout RepairLayout()
{
    // The nineteen titles follow the eighteen field rows in order, with ISR last, so a new field
    // needs its title at the same place. List names are given twice, in the field row and beside
    // the same column in the later group. The way of reporting uses the list name 投诉方式, which the
    // complaints register uses too.
    return {
        "报修人员,联系电话,报修方式,报修类型,接待人员,报修部门,报修时间,报修地点,报修原因,维修人员,人工费用,材料费用,"
        "完工日期,维修结果,满意程度,维修难度,整改意见,备注信息,是否处理",
        {{19094, "RENAME", "报修人员不能为空！"},
         {3091, "TEL"},
         {19090, "RSTYLE", "报修方式不能为空！", "投诉方式"},
         {19091, "RTYPE", "报修类型不能为空！", "报修类型"},
         {19081, "RNAME", "接待人员不能为空！"},
         {19092, "RDEPORT", "报修部门不能为空！"},
         {19089, "RTIME", nullptr, nullptr, true},
         {19086, "RPLACE"},
         {19093, "RCAUSE"},
         {4002, "DNAME", "维修人员不能为空！", nullptr, false, true},
         {IDC_PFEE, "PFEE", nullptr, nullptr, false, true},
         {IDC_MAFEE, "MAFEE", nullptr, nullptr, false, true},
         {19088, "ETIME", nullptr, nullptr, true, true},
         {19095, "RESULT", nullptr, nullptr, false, true},
         {4124, "JAKE", nullptr, "满意程度", false, true},
         {19087, "SD", nullptr, "难度", false, true},
         {4016, "DIDEAR", nullptr, nullptr, false, true},
         {3015, "REMARK", nullptr, nullptr, false, true}},
        "ISR",
        "RREPAIR",
        {{19098, "投诉方式", "RSTYLE"},
         {19097, "报修类型", "RTYPE"},
         {19099, "难度", "SD"},
         {19079, "满意程度", "JAKE"}},
        {3015, 4016, 19095, 19093},
        19092,
        "报修记录"};
}

}  // namespace

// Naming CRequestRegisterDlg as the base passes messages not listed here on to its map.
BEGIN_MESSAGE_MAP(CRepairMngDlg, CRequestRegisterDlg)
    ON_EN_KILLFOCUS(IDC_PFEE, OnKillfocusPfeeEdit)
    ON_EN_KILLFOCUS(IDC_MAFEE, OnKillfocusMafeeEdit)
END_MESSAGE_MAP()

CRepairMngDlg::CRepairMngDlg(CWnd* parent) : CRequestRegisterDlg(20003, RepairLayout(), parent) {}

void CRepairMngDlg::OnKillfocusPfeeEdit()
{
    CheckNumberEdit(GetDlgItem(IDC_PFEE));
}

void CRepairMngDlg::OnKillfocusMafeeEdit()
{
    CheckNumberEdit(GetDlgItem(IDC_MAFEE));
}

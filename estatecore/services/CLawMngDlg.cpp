/*
 * Describes the complaints register as data, a RequestLayout that the constructor hands to
 * CRequestRegisterDlg; no behaviour of its own is added here.
 */
#include "estatecore/services/CLawMngDlg.h"

namespace {

RequestLayout LawLayout()
{
    // The sixteen titles run in the order of the fifteen field rows, with ISSOLVED last, so insert
    // or move both together. A list name such as 满意程度 stands with its column JAKE in the field row
    // and again in the later group; change both.
    return {
        "投诉人员,联系电话,投诉方式,投诉类型,接待人员,投诉部门,投诉时间,投诉内容,处理人员,处理时间,处理结果,满意程度,"
        "整改意见,处理方式,备注信息,是否处理",
        {{19080, "LITIGANT", "投诉人员不能为空！"},
         {4126, "TELEPHONE"},
         {19085, "LAWFASHION", "投诉方式不能为空！", "投诉方式"},
         {19083, "LAWTYPE", "投诉类型不能为空！", "投诉类型"},
         {19081, "DEPUTY", "接待人员不能为空！"},
         {4125, "LAWDEPORT", "投诉部门不能为空！"},
         {19084, "LAWDATE", nullptr, nullptr, true},
         {19082, "LAWCONTENT", "投诉内容不能为空！"},
         {4002, "HANDLER", "处理人员不能为空！", nullptr, false, true},
         {3057, "DISPOSALDATE", nullptr, nullptr, true, true},
         {1012, "DISPOSALCIRCS", nullptr, nullptr, false, true},
         {4124, "JAKE", nullptr, "满意程度", false, true},
         {4016, "LEADERIDEA", nullptr, nullptr, false, true},
         {1016, "DTYPE", nullptr, "处理类型", false, true},
         {3015, "REMARK", nullptr, nullptr, false, true}},
        "ISSOLVED",
        "LAWMANAGE",
        {{19078, "处理类型", "DTYPE"},
         {19059, "投诉方式", "LAWFASHION"},
         {19061, "投诉类型", "LAWTYPE"},
         {19079, "满意程度", "JAKE"}},
        {3015, 19082, 1012, 4016},
        4125,
        "投诉记录"};
}

}  // namespace

CLawMngDlg::CLawMngDlg(CWnd* parent) : CRequestRegisterDlg(19029, LawLayout(), parent) {}

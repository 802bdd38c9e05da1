#include "estatecore/stockstaff/CExportItem.h"

#include "estatecore/stockstaff/CExportMa.h"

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

}  // namespace

CExportItem::CExportItem(CWnd* parent)
    : CStockHeaderDlg(
          3008,
          {"EXPORTMATERIAL",
           "EXPORTCONTENT",
           StockLedger::Direction::Out,
           {{StockHeaderField::Edit, IDC_NUMBER, "DOCNUMBER", &CExportMa::m_strItemCol1, nullptr},
            {StockHeaderField::Enumeration, IDC_DEPOT, "DEPOT", &CExportMa::m_strItemCol2, "仓库"},
            {StockHeaderField::Edit, IDC_PERSON, "PERSON", &CExportMa::m_strItemCol3, nullptr},
            {StockHeaderField::Enumeration, IDC_DEPT, "USEDEPT", &CExportMa::m_strItemCol4, "领用部门"},
            {StockHeaderField::Edit, IDC_PURPOSE, "PURPOSE", &CExportMa::m_strItemCol5, nullptr},
            {StockHeaderField::Date, IDC_DATE, "EXPORTDATE", &CExportMa::m_strItemCol6, nullptr},
            {StockHeaderField::Edit, IDC_REMARK, "REMARK", &CExportMa::m_strItemCol7, nullptr}},
           {{IDC_NUMBER, "对不起，单据号不能为空，请输入你要添加的单据号。"}, {IDC_PERSON, "对不起，领用人不能为空。"}},
           &CExportMa::m_bModifyItemMode,
           &CExportMa::strItemID},
          parent)
{
}

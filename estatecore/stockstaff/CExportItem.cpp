/*
 * Describes the header form of a stock-out document to CStockHeaderDlg and adds no behaviour of
 * its own. Each field ties a table column to a control, a kind of input and the CExportMa static
 * for that column of the selected document. The mode and the document's id are also passed as
 * addresses of CExportMa statics, so the form and the register share them.
 */
#include "estatecore/stockstaff/CExportItem.h"

#include "estatecore/stockstaff/CExportMa.h"

namespace {

// These ids hold only within dialog 3008: 3048 is the document number here but the button for
// adding a line in CExportMa's dialog 3007.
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

// The listed statics follow the column order of CExportMa's itemQuery, from DOCNUMBER in
// m_strItemCol1 to REMARK in m_strItemCol7. A column moved there must be moved here too.
CExportItem::CExportItem(CWnd* parent)
    : CStockHeaderDlg(3008,
                      {.writes = kStockOutWrites,
                       .fields = {{.column = "DOCNUMBER",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_NUMBER,
                                   .listed = &CExportMa::m_strItemCol1},
                                  {.column = "DEPOT",
                                   .kind = StockHeaderField::Enumeration,
                                   .id = IDC_DEPOT,
                                   .listed = &CExportMa::m_strItemCol2,
                                   .enumeration = "仓库"},
                                  {.column = "PERSON",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_PERSON,
                                   .listed = &CExportMa::m_strItemCol3},
                                  {.column = "USEDEPT",
                                   .kind = StockHeaderField::Enumeration,
                                   .id = IDC_DEPT,
                                   .listed = &CExportMa::m_strItemCol4,
                                   .enumeration = "领用部门"},
                                  {.column = "PURPOSE",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_PURPOSE,
                                   .listed = &CExportMa::m_strItemCol5},
                                  {.column = "EXPORTDATE",
                                   .kind = StockHeaderField::Date,
                                   .id = IDC_DATE,
                                   .listed = &CExportMa::m_strItemCol6},
                                  {.column = "REMARK",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_REMARK,
                                   .listed = &CExportMa::m_strItemCol7}},
                       .modifyMode = &CExportMa::m_bModifyItemMode,
                       .documentId = &CExportMa::strItemID},
                      parent)
{
}

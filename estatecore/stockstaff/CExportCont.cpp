/*
 * Describes the stock-out line form to CStockLineDlg, tying each column to a control and to the
 * CExportMa static for the selected line.
 */
#include "estatecore/stockstaff/CExportCont.h"

#include "estatecore/stockstaff/CExportMa.h"

CString CExportCont::m_strCodeName;

// The depot is the register's second document column. It depends on DEPOT staying second in
// CExportMa's itemQuery and itemColumns.
CExportCont::CExportCont(CWnd* parent)
    : CStockLineDlg(
          3009,
          {.writes = kStockOutWrites,
           .fields = {{.column = "NAME", .id = 3006, .listed = &CExportMa::m_strContCol1},
                      {.column = "AMOUNT", .id = 3021, .listed = &CExportMa::m_strContCol2},
                      {.column = "UNITPRICE", .id = 3010, .listed = &CExportMa::m_strContCol3},
                      {.column = "MONEY", .id = 3037, .listed = &CExportMa::m_strContCol4},
                      {.column = "REMARK", .id = 3015, .listed = &CExportMa::m_strContCol5},
                      {.column = "CODENAME", .id = StockLineField::kGoodsPicker, .listed = &CExportMa::m_strContCol6}},
           .codeName = &m_strCodeName,
           .modifyMode = &CExportMa::m_bModifyContMode,
           .documentId = &CExportMa::strItemID,
           .depot = &CExportMa::m_strItemCol2,
           .lineId = &CExportMa::m_strContID},
          parent)
{
}

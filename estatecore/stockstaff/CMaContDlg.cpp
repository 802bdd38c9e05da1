/*
 * Sets up the line form for stock-in documents and leaves its behaviour to CStockLineDlg. The
 * constructor pairs the line's columns with their controls and with the CMaterialDlg statics that
 * hold the selected line. The document id, the depot and the change mode reach the form through
 * pointers too, so they must be set before the form opens.
 */
#include "estatecore/stockstaff/CMaContDlg.h"

#include "estatecore/stockstaff/CMaterialDlg.h"

CString CMaContDlg::m_strCodeName;

// Columns are paired by pointer, not by position: CODENAME stands first, yet its listed text is
// strContCol7.
CMaContDlg::CMaContDlg(CWnd* parent)
    : CStockLineDlg(
          3004,
          {.writes = kStockInWrites,
           .fields = {{.column = "CODENAME", .id = StockLineField::kGoodsPicker, .listed = &CMaterialDlg::strContCol7},
                      {.column = "NAME", .id = 3006, .listed = &CMaterialDlg::strContCol1},
                      {.column = "AMOUNT", .id = 3021, .listed = &CMaterialDlg::strContCol2},
                      {.column = "UNITPRICE", .id = 3010, .listed = &CMaterialDlg::strContCol3},
                      {.column = "MONEY", .id = 3037, .listed = &CMaterialDlg::strContCol4},
                      {.column = "PROVIDER", .id = 3036, .listed = &CMaterialDlg::strContCol5},
                      {.column = "REMARK", .id = 3015, .listed = &CMaterialDlg::strContCol6}},
           .codeName = &m_strCodeName,
           .modifyMode = &CMaterialDlg::m_bModifyContMode,
           .documentId = &CMaterialDlg::strItemID,
           .depot = &CMaterialDlg::strItemCol2,
           .lineId = &CMaterialDlg::strContID},
          parent)
{
}

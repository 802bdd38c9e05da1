/*
 * Sets up the header form for stock-in documents by describing it to CStockHeaderDlg. Each column
 * gets a kind of control, a control id and the CMaterialDlg static with the value listed for the
 * selected document. The mode flag and the document id are shared with the register through
 * pointers as well.
 */
#include "estatecore/stockstaff/CMaItemDlg.h"

#include "estatecore/stockstaff/CMaterialDlg.h"

namespace {

// Ids count within this dialog alone: 3026 is the number edit here but the delete button of the
// documents in CMaterialDlg.
enum : int { IDC_NUMBER = 3026, IDC_BUYER = 3027, IDC_KEEPER = 3028, IDC_DEPOT = 3030, IDC_DATE = 3033 };

}  // namespace

// DEPOT is paired with strItemCol2, the same static that CMaContDlg takes as the depot of its
// lines, so the two must stay in step.
CMaItemDlg::CMaItemDlg(CWnd* parent)
    : CStockHeaderDlg(3005,
                      {.writes = kStockInWrites,
                       .fields = {{.column = "DOCNUMBER",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_NUMBER,
                                   .listed = &CMaterialDlg::strItemCol1},
                                  {.column = "DEPOT",
                                   .kind = StockHeaderField::Enumeration,
                                   .id = IDC_DEPOT,
                                   .listed = &CMaterialDlg::strItemCol2,
                                   .enumeration = "仓库"},
                                  {.column = "BUYER",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_BUYER,
                                   .listed = &CMaterialDlg::strItemCol3},
                                  {.column = "DEPOTRULER",
                                   .kind = StockHeaderField::Edit,
                                   .id = IDC_KEEPER,
                                   .listed = &CMaterialDlg::strItemCol4},
                                  {.column = "ENTERDATE",
                                   .kind = StockHeaderField::Date,
                                   .id = IDC_DATE,
                                   .listed = &CMaterialDlg::strItemCol5}},
                       .modifyMode = &CMaterialDlg::m_bModifyMode,
                       .documentId = &CMaterialDlg::strItemID},
                      parent)
{
}

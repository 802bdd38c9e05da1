#include "estatecore/stockstaff/CMaItemDlg.h"

#include "estatecore/stockstaff/CMaterialDlg.h"

namespace {

enum : int { IDC_NUMBER = 3026, IDC_BUYER = 3027, IDC_KEEPER = 3028, IDC_DEPOT = 3030, IDC_DATE = 3033 };

}  // namespace

CMaItemDlg::CMaItemDlg(CWnd* parent)
    : CStockHeaderDlg(3005,
                      {"ENTERMATERIAL",
                       "ENTERCONTENT",
                       StockLedger::Direction::In,
                       {{StockHeaderField::Edit, IDC_NUMBER, "DOCNUMBER", &CMaterialDlg::strItemCol1, nullptr},
                        {StockHeaderField::Enumeration, IDC_DEPOT, "DEPOT", &CMaterialDlg::strItemCol2, "仓库"},
                        {StockHeaderField::Edit, IDC_BUYER, "BUYER", &CMaterialDlg::strItemCol3, nullptr},
                        {StockHeaderField::Edit, IDC_KEEPER, "DEPOTRULER", &CMaterialDlg::strItemCol4, nullptr},
                        {StockHeaderField::Date, IDC_DATE, "ENTERDATE", &CMaterialDlg::strItemCol5, nullptr}},
                       {{IDC_NUMBER, "对不起，单据号不能为空，请输入你要添加的单据号。"},
                        {IDC_BUYER, "对不起，采购员不能为空。"},
                        {IDC_KEEPER, "对不起，仓管员不能为空。"},
                        {IDC_DEPOT, "对不起，请选择存储的仓库。"}},
                       &CMaterialDlg::m_bModifyMode,
                       &CMaterialDlg::strItemID},
                      parent)
{
}

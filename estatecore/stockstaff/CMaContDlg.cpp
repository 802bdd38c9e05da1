#include "estatecore/stockstaff/CMaContDlg.h"

#include "estatecore/stockstaff/CMaterialDlg.h"

CString CMaContDlg::m_strCodeName;

CMaContDlg::CMaContDlg(CWnd* parent)
    : CStockLineDlg(3004,
                    {"ENTERCONTENT",
                     StockLedger::Direction::In,
                     {{0, "CODENAME", &CMaterialDlg::strContCol7},
                      {3006, "NAME", &CMaterialDlg::strContCol1},
                      {3021, "AMOUNT", &CMaterialDlg::strContCol2},
                      {3010, "UNITPRICE", &CMaterialDlg::strContCol3},
                      {3037, "MONEY", &CMaterialDlg::strContCol4},
                      {3036, "PROVIDER", &CMaterialDlg::strContCol5},
                      {3015, "REMARK", &CMaterialDlg::strContCol6}},
                     {{3006, "对不起，名称不能为空，请输入你要添加物品名称。"}, {3036, "对不起，供应商不能为空。"}},
                     {"CODENAME", "PID"},
                     "对不起，该物品已经入库，请核对。",
                     &m_strCodeName,
                     &CMaterialDlg::m_bModifyContMode,
                     &CMaterialDlg::strItemID,
                     &CMaterialDlg::strItemCol2,
                     &CMaterialDlg::strContID},
                    parent)
{
}

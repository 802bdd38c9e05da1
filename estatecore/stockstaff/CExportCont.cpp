#include "estatecore/stockstaff/CExportCont.h"

#include "estatecore/stockstaff/CExportMa.h"

CString CExportCont::m_strCodeName;

CExportCont::CExportCont(CWnd* parent)
    : CStockLineDlg(3009,
                    {"EXPORTCONTENT",
                     StockLedger::Direction::Out,
                     {{3006, "NAME", &CExportMa::m_strContCol1},
                      {3021, "AMOUNT", &CExportMa::m_strContCol2},
                      {3010, "UNITPRICE", &CExportMa::m_strContCol3},
                      {3037, "MONEY", &CExportMa::m_strContCol4},
                      {3015, "REMARK", &CExportMa::m_strContCol5},
                      {0, "CODENAME", &CExportMa::m_strContCol6}},
                     {{3006, "对不起，名称不能为空，请输入出库物品名称。"}, {3021, "对不起，数量不能为空。"}},
                     {"NAME", "PID", "UNITPRICE"},
                     "对不起，该物品已经登记出库，请核对。",
                     &m_strCodeName,
                     &CExportMa::m_bModifyContMode,
                     &CExportMa::strItemID,
                     &CExportMa::m_strItemCol2,
                     &CExportMa::m_strContID},
                    parent)
{
}

/*
 * Describes the stock-out register to CStockDocumentDlg: a list of documents, a list of the lines
 * of one document, and the buttons for both. The selection and the modify modes live in statics,
 * whose addresses go to the base class; CExportItem and CExportCont are given the same addresses,
 * which is how they share the register's state.
 */
#include "estatecore/stockstaff/CExportMa.h"

#include "estatecore/stockstaff/CExportCont.h"
#include "estatecore/stockstaff/CExportItem.h"

namespace {

enum : int {
    IDC_ITEMS = 3043,
    IDC_CONTS = 3042,
    IDC_ADD_ITEM = 3045,
    IDC_MODIFY_ITEM = 3046,
    IDC_DELETE_ITEM = 3047,
    IDC_ADD_CONT = 3048,
    IDC_MODIFY_CONT = 3049,
    IDC_DELETE_CONT = 3050
};

}  // namespace

// One set serves the whole program, so two registers open at once would share a single selection.
CString CExportMa::strItemID, CExportMa::m_strItemCol1, CExportMa::m_strItemCol2, CExportMa::m_strItemCol3,
    CExportMa::m_strItemCol4, CExportMa::m_strItemCol5, CExportMa::m_strItemCol6, CExportMa::m_strItemCol7;
CString CExportMa::m_strContCol1, CExportMa::m_strContCol2, CExportMa::m_strContCol3, CExportMa::m_strContCol4,
    CExportMa::m_strContCol5, CExportMa::m_strContCol6;
CString CExportMa::m_strContID;
int CExportMa::m_bModifyItemMode = 0;
int CExportMa::m_bModifyContMode = 0;

// contTitles, contQuery and contTableColumns keep one column order. ID comes last in contQuery,
// after the six titled columns, and so has no title.
CExportMa::CExportMa(CWnd* parent)
    : CStockDocumentDlg(
          3007,
          {.writes = kStockOutWrites,
           .items = IDC_ITEMS,
           .conts = IDC_CONTS,
           .addItem = IDC_ADD_ITEM,
           .modifyItem = IDC_MODIFY_ITEM,
           .deleteItem = IDC_DELETE_ITEM,
           .addCont = IDC_ADD_CONT,
           .modifyCont = IDC_MODIFY_CONT,
           .deleteCont = IDC_DELETE_CONT,
           .itemTitles = "单据号,仓库,领用人,领用部门,用途,出库日期,备注",
           .contTitles = "物品代号,名称,数量,单价,金额,备注",
           .itemQuery = "SELECT DOCNUMBER,DEPOT,PERSON,USEDEPT,PURPOSE, EXPORTDATE,REMARK FROM EXPORTMATERIAL",
           .contQuery = "SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,REMARK,ID FROM EXPORTCONTENT WHERE PID = '%s'",
           .contTableColumns = {"CODENAME", "NAME", "AMOUNT", "UNITPRICE", "MONEY", "REMARK"},
           .itemId = &strItemID,
           .itemColumns = {&m_strItemCol1, &m_strItemCol2, &m_strItemCol3, &m_strItemCol4, &m_strItemCol5,
                           &m_strItemCol6, &m_strItemCol7},
           .contColumns = {&m_strContCol1, &m_strContCol2, &m_strContCol3, &m_strContCol4, &m_strContCol5,
                           &m_strContCol6},
           .contId = &m_strContID,
           .itemModifyMode = &m_bModifyItemMode,
           .contModifyMode = &m_bModifyContMode},
          parent)
{
}

void CExportMa::RunItemForm()
{
    // The form takes only its parent, so its mode and selection must be in the statics before this
    // runs.
    CExportItem form(this);
    form.DoModal();
}

void CExportMa::RunContForm()
{
    CExportCont form(this);
    form.DoModal();
}

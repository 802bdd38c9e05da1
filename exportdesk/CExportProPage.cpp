/*
 * Shows the finished selection in three read-out lists, keeps the target path and starts the
 * export. The lists are filled from the shared selection each time the page is shown, so they
 * follow changes made on earlier pages. The path lives in m_strExportFile, which the edit's focus
 * handler and the file dialog update; OnWizardFinish uses that member, not the edit, and picks the
 * script or the XML export by it. Apart from the export, OnSaveButton writes the names and flags
 * of the selection to a small XML settings file.
 */
#include "exportdesk/CExportProPage.h"

#include "exportdesk/CExportDataBase.h"
#include "exportdesk/ExportPages.h"
#include "exportdesk/ExportSelection.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/DataExchange.h"
#include "viewkit/CViewKitHelper.h"

#include <QDir>
#include <QStandardPaths>

BEGIN_MESSAGE_MAP(CExportProPage, CPropertyPage)
    ON_BN_CLICKED(12010, OnSaveButton)
    ON_BN_CLICKED(12012, OnSelectfileButton)
    ON_WM_SHOWWINDOW()
    ON_EN_KILLFOCUS(12011, OnKillfocusExportfileEdit)
END_MESSAGE_MAP()

CExportProPage::CExportProPage() : CPropertyPage(12004) {}

CString CExportProPage::DefaultExportFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may return an empty path or a folder that does not exist yet, so both cases fall back to
    // the home folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return CString(folder + "/Quorel.sql");
}

void CExportProPage::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 12004, m_EnumTypeListCtrl);
    DDX_Control(dx, 12007, m_RelationListCtrl);
    DDX_Control(dx, 12010, m_SaveButton);
    DDX_Control(dx, 12012, m_SelectFileButton);
    DDX_Control(dx, 12006, m_TableListCtrl);
    // This works in both directions: an UpdateData(TRUE) would overwrite the member with the raw
    // edit text and lose an extension added by OnKillfocusExportfileEdit.
    DDX_Text(dx, 12011, m_strExportFile);
}

BOOL CExportProPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (CListCtrl* list : {&m_TableListCtrl, &m_RelationListCtrl, &m_EnumTypeListCtrl})
        list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    return TRUE;
}

BOOL CExportProPage::OnSetActive()
{
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

// The target path is taken when the edit is left or a file is chosen, with the
// extension rule applied; reading the edit again here would drop that extension.
BOOL CExportProPage::OnKillActive()
{
    return TRUE;
}

void CExportProPage::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!show)
        return;
    // The path goes back to the default on each showing, so one entered before leaving the page
    // has to be entered again.
    m_strExportFile = DefaultExportFile();
    SetDlgItemText(12011, m_strExportFile);
    FillTableListCtrl();
    FillRelationListCtrl();
    FillEnumTypeListCtrl();
}

void CExportProPage::FillTableListCtrl()
{
    m_TableListCtrl.DeleteAllItems();
    CViewKitHelper::FillListHeader(&m_TableListCtrl, "表名,实体名称,导出结构,导出数据", 80);
    m_TableListCtrl.SetColumnWidth(0, 100);
    m_TableListCtrl.SetColumnWidth(1, 100);
    for (const tagTableInfo* table : g_ExportTableLst) {
        const CString cells = table->TABLENAME + "," + table->NAME + "," +
                              (table->bExportStructure ? "导出" : "不导出") + "," +
                              (table->bExportData ? "导出" : "不导出");
        CViewKitHelper::AddListCtrlItem(&m_TableListCtrl, cells, nullptr, 0, -1);
    }
}

void CExportProPage::FillRelationListCtrl()
{
    m_RelationListCtrl.DeleteAllItems();
    CViewKitHelper::FillListHeader(&m_RelationListCtrl, "关系名称,实体1,实体2,导出实体关系,导出对象关系", 80);
    m_RelationListCtrl.SetColumnWidth(1, 60);
    m_RelationListCtrl.SetColumnWidth(2, 60);
    for (const tagRelationInfo* relation : g_ExportRelationLst) {
        // The fourth cell is fixed text, because a relation in the selection gets its
        // ENTITYRELATION row in the SQL script in any case.
        const CString cells = relation->NAME + "," + relation->ENTITY1 + "," + relation->ENTITY2 + ",导出," +
                              (relation->bExportObjectRelation ? "导出" : "不导出");
        CViewKitHelper::AddListCtrlItem(&m_RelationListCtrl, cells, nullptr, 0, -1);
    }
}

void CExportProPage::FillEnumTypeListCtrl()
{
    m_EnumTypeListCtrl.DeleteAllItems();
    CViewKitHelper::FillListHeader(&m_EnumTypeListCtrl, "导出的枚举名称", 80);
    for (const tagEnumTypeInfo* list : g_ExportEnumTypeLst)
        CViewKitHelper::AddListCtrlItem(&m_EnumTypeListCtrl, list->NAME, nullptr, 0, -1);
    m_EnumTypeListCtrl.SetColumnWidth(0, 100);
}

void CExportProPage::OnSelectfileButton()
{
    CFileDialog dialog(TRUE, ".sql", "Quorel", OFN_HIDEREADONLY, "SQL Files (*.sql)|*.sql|Xml Files (*.xml)|*.xml||");
    if (dialog.DoModal() == IDOK)
        m_strExportFile = dialog.GetPathName();
    // Runs after a cancel as well. The member then still holds the earlier path, and the edit
    // comes to show the extension that was added to a typed name.
    SetDlgItemText(12011, m_strExportFile);
}

// A typed path without a known extension gets ".sql"; an emptied edit stays empty.
void CExportProPage::OnKillfocusExportfileEdit()
{
    GetDlgItemText(12011, m_strExportFile);
    // Trim changes the string it is called on, so the test for blank input uses a copy and the
    // path keeps its spaces. "report" becomes "report.sql" and "report.xml" stays as it is; only
    // the member changes here, not the edit.
    CString typed = m_strExportFile;
    if (typed.Trim().IsEmpty()) {
        m_strExportFile.Empty();
        return;
    }
    if (m_strExportFile.Find(".sql") < 0 && m_strExportFile.Find(".xml") < 0)
        m_strExportFile += ".sql";
}

BOOL CExportProPage::OnWizardFinish()
{
    if (m_strExportFile.IsEmpty()) {
        MessageBox("请指定你要导出的位置。", "提示", MB_ICONINFORMATION);
        // Returning FALSE keeps the wizard open, so the operator can enter a path and try again; a
        // failed write below does the same.
        return FALSE;
    }
    CExportDataBase& engine = CExportDataBase::GetExportDataBase();
    // The path decides the format. For "model.sql" Find gives 5 and the script is written; for
    // "model.xml" it gives -1 and the XML export runs. The two calls report success in their own
    // way, as TRUE and as 1.
    const bool written = m_strExportFile.Find(".sql") > 0 ? engine.ExportToSql(m_strExportFile) == TRUE
                                                          : engine.ExportToXml(m_strExportFile) == 1;
    if (!written) {
        CString message;
        message.Format("导出失败：无法写入文件“%s”。", m_strExportFile);
        MessageBox(message, "提示", MB_ICONWARNING);
        return FALSE;
    }
    MessageBox("导出成功。", "提示", MB_ICONINFORMATION);
    return CPropertyPage::OnWizardFinish();
}

void CExportProPage::OnSaveButton()
{
    CFileDialog dialog(FALSE, CString(), CString(), 0, "xml Files (*.xml)|*.xml||");
    dialog.m_ofn.lpstrTitle = "Select file";
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    // Taking the extension off and putting it back leaves exactly one: "choice" and "choice.xml"
    // both end up as "choice.xml".
    if (path.Right(4) == CString(".xml"))
        path = path.Left(path.GetLength() - 4);
    path += ".xml";
    const CString text = "<?xml version='1.0' encoding='GB2312' ?>\r\n<DataInfo>\r\n" + SaveExportTableInfoToString() +
                         SaveExportRelationToString() + SaveExportEnumToString() + "</DataInfo>\r\n";
    if (WriteGbkFile(path, text))
        MessageBox("保存成功。", "提示", MB_ICONINFORMATION);
    else
        MessageBox("保存失败：无法写入文件“" + path + "”。", "提示", MB_ICONWARNING);
}

// An entity is identified by its TABLENAME, while relations and enumerations go by NAME. An empty
// selection still gives the opening and closing Entities tags.
CString CExportProPage::SaveExportTableInfoToString()
{
    CString text = "\t<Entities>\r\n";
    for (const tagTableInfo* table : g_ExportTableLst)
        text.AppendFormat("\t\t<Entity NAME='%s' EXPORTDATA='%s'/>\r\n", table->TABLENAME,
                          ToString(table->bExportData));
    return text + "\t</Entities>\r\n";
}

CString CExportProPage::SaveExportRelationToString()
{
    CString text = "\t<Relations>\r\n";
    for (const tagRelationInfo* relation : g_ExportRelationLst)
        text.AppendFormat("\t\t<Relation NAME='%s' EXPORTDATA='%s'/>\r\n", relation->NAME,
                          ToString(relation->bExportObjectRelation));
    return text + "\t</Relations>\r\n";
}

CString CExportProPage::SaveExportEnumToString()
{
    CString text = "\t<Enumerates>\r\n";
    for (const tagEnumTypeInfo* list : g_ExportEnumTypeLst)
        text.AppendFormat("\t\t<Enumerate NAME='%s'/>\r\n", list->NAME);
    return text + "\t</Enumerates>\r\n";
}

// Any value other than 0 counts as set, so 1 gives "TRUE" and 0 gives "FALSE".
CString CExportProPage::ToString(int flag)
{
    return flag ? "TRUE" : "FALSE";
}

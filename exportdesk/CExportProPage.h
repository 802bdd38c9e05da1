#pragma once
// The wizard's last page: the summary of the choice, the target file, the settings
// file of the choice, and the export itself on Finish.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/PropertySheet.h"

class CExportProPage : public CPropertyPage {
public:
    CExportProPage();
    ~CExportProPage() override = default;

    CListCtrl m_EnumTypeListCtrl;
    CListCtrl m_RelationListCtrl;
    CButton m_SaveButton;
    CButton m_SelectFileButton;
    CListCtrl m_TableListCtrl;
    CString m_strExportFile;

    // Where the export goes unless the operator says otherwise: the documents folder.
    static CString DefaultExportFile();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;
    void OnSaveButton();
    void OnSelectfileButton();
    void OnShowWindow(BOOL show, UINT status);
    void OnKillfocusExportfileEdit();
    DECLARE_MESSAGE_MAP()

private:
    void FillTableListCtrl();
    void FillRelationListCtrl();
    void FillEnumTypeListCtrl();
    static CString SaveExportTableInfoToString();
    static CString SaveExportRelationToString();
    static CString SaveExportEnumToString();
    static CString ToString(int flag);
};

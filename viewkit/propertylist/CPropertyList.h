#pragma once
// CPropertyList: a list of properties, names on the left and values on the right of a
// divider the operator can drag; a click on a row opens the editor of the property's kind
// in its value cell. Group headers fold and unfold their members.

#include "viewkit/propertylist/CPropertyItem.h"
#include "viewkit/propertylist/IPropertyListListener.h"

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Gdi.h"

#include <vector>

class CDC;

// The editors' ids inside the list.
constexpr UINT IDC_PROPCMBBOX = 712;
constexpr UINT IDC_PROPEDITBOX = 713;
constexpr UINT IDC_PROPBTNCTRL = 714;
constexpr UINT IDC_PROPDATETIME = 715;
// The fold boxes of group headers, bitmaps of the resource library.
constexpr UINT IDB_PROPGROUP_EXPANDED = 5002;
constexpr UINT IDB_PROPGROUP_FOLDED = 5003;

class CPropertyList : public CListBox {
public:
    CPropertyList() = default;
    ~CPropertyList() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddItem(const CString& txt);
    int AddPropItem(CPropertyItem* pItem);
    void AddListener(IPropertyListListener* pListener) { m_pListener = pListener; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    QWidget* ClientWidget() const override;

    int GetDivider() const { return m_nDivider; }
    int GetCurrentRow() const { return m_curSel; }
    CPropertyItem* ItemOfRow(int row) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnAttached() override;

    afx_msg void OnSelchange();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnKillfocusCmbBox();
    afx_msg void OnSelchangeCmbBox();
    afx_msg void OnKillfocusEditBox();
    afx_msg void OnChangeEditBox();
    afx_msg void OnKillfocusDatetime(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChangeDatetime(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnButton();
    DECLARE_MESSAGE_MAP()

    void DisplayButton(CRect region);
    void DrawBmp(CDC* pDC, UINT nBitmapId, CPoint point, CSize size);

private:
    void HideEditors();
    // The value cell of a row: from the divider to the right edge.
    CRect ValueRect(int row) const;
    void ToggleGroup(int row, CPropertyItem* header);
    void WriteDate();

    std::vector<CPropertyItem*> m_items;
    int m_nCurrentGroup = -1;
    CDateTimeCtrl m_dateTime;
    CComboBox m_cmbBox;
    CEdit m_editBox;
    CButton m_btnCtrl;
    CFont m_SSerif8Font;
    int m_curSel = -1;
    int m_nDivider = 0;
    BOOL m_bTracking = FALSE;
    int m_nDivTop = 0, m_nDivBtm = 0, m_nOldDivX = 0;
    IPropertyListListener* m_pListener = nullptr;
};

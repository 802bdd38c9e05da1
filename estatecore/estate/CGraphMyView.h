#pragma once
// The graph view of the main window: for the node selected in the tree it
// shows one picture of tiles, kept once built; the place to drag tiles in
// the edit mode and save the layout, and the toolbar of the business dialogs.

#include "platform/afx/CList.h"
#include "platform/afx/win/Frame.h"
#include "viewkit/IMyViewCtrl.h"

class CGropuCell;

class CGraphMyView : public CScrollView, public IMyViewCtrl {
public:
    CGraphMyView();
    ~CGraphMyView() override;

    CString GetType() override;
    CWnd* GetParentGraph() override;
    void Resize(UINT type, int cx, int cy) override;
    BOOL CreateMyViewCtrl(CWnd* parent) override;
    BOOL AddListener(UINT id, IMyViewCtrl* listener) override;
    BOOL SendMessageA(UINT id, void* param) override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    CGropuCell* GetCurrentPicture() const { return m_current; }
    int GetPictureCount() const { return static_cast<int>(m_pictures.GetCount()); }
    CGropuCell* GetGroupCell(const CString& pid, UINT type) const;

private:
    BOOL Open(UINT type, const CString& id);
    static CString ParentOf(const CString& id);
    // The picture with that PID, the last opened when there are several.
    CGropuCell* PictureOf(const CString& pid) const;
    void AddCell(const CString& id);
    void AddTileTo(CGropuCell* picture, const CString& id);
    void ChangeCell(const CString& id);
    void DeleteCell(const CString& id, UINT code);
    // The scrolled surface reaches every tile of the picture on show.
    void FitToPicture();
    void SavePos();
    void SaveToDataBase();
    BOOL HavePopedom(const CString& name);
    void SetToolBarInfo();
    void SetEditMode(BOOL on);
    void TogglePane();
    // Takes a picture out of the list and deletes it.
    void ReadAgain(CGropuCell* picture);
    void RemovePicture(CGropuCell* picture);
    // The tiles that show the row, in every picture and in the tiles of cells and
    // parks, reread from the row.
    void RefreshTilesOf(const CString& id);

    CPtrList m_pictures;
    IMyViewCtrl* m_listener = nullptr;
    CGropuCell* m_current = nullptr;
};

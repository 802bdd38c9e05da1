#pragma once
// Text exchange between windows: movable global memory, data sources and data objects,
// the clipboard, and drag and drop with drop targets. Under the test seam the clipboard
// is the seam's and drags drop where the test says.

#include "platform/afx/CString.h"
#include "platform/afx/win/Geometry.h"

#include <QPointer>

#include <memory>
#include <vector>

class CWnd;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

using CLIPFORMAT = UINT;
constexpr CLIPFORMAT CF_TEXT = 1;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;

// A block of memory that can grow; the data sources and objects hand text over in one.
struct GlobalBlock {
    std::vector<char> bytes;
};
using HGLOBAL = GlobalBlock*;
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);

// Data offered to the clipboard or a drag.
class COleDataSource {
public:
    COleDataSource() = default;
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // The source takes the block and frees it.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    // Puts the data on the clipboard.
    void SetClipboard();
    // Drags the data until it is dropped; the effect the drop target chose, DROPEFFECT_NONE when none.
    DROPEFFECT DoDragDrop(DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The text bytes (CF_TEXT) up to the first zero byte.
    CStringA Text() const;

private:
    HGLOBAL m_text = nullptr;
};

// Data received from the clipboard or a drop.
class COleDataObject {
public:
    BOOL AttachClipboard();
    void SetText(const CStringA& text);
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A new block holding the text and a zero byte; the caller frees it. nullptr without text.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;

private:
    BOOL m_hasText = FALSE;
    CStringA m_text;
};

BOOL IsClipboardFormatAvailable(UINT format);

// Receives the drags over a window once registered for it.
class COleDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* wnd);
    virtual void Revoke();
    // The drop target registered for a window, nullptr when none.
    static COleDropTarget* Of(const CWnd* wnd);

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropEffect, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

private:
    CWnd* m_wnd = nullptr;
    QPointer<QObject> m_filter;
};

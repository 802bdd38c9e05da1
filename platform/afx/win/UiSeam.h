#pragma once
// The test seam of the windowing layer. While a UiSeam object lives, nothing
// modal waits for an operator: message boxes, file, colour and print dialogs,
// nested modal dialogs and popup menus take the answers the test queued (or a
// default) and are recorded for the test to check; posted messages and timers
// run only when the test says. Each message box and dialog it answers is
// checked against the rule that nothing waits for the operator while this
// thread holds a database transaction open (platform/afx/OpenTransactions.h).

#include "platform/afx/CString.h"
#include "platform/afx/win/WinTypes.h"

#include <deque>
#include <functional>
#include <vector>

class CDialog;
class CWnd;

class UiSeam {
public:
    UiSeam();
    ~UiSeam();
    UiSeam(const UiSeam&) = delete;
    UiSeam& operator=(const UiSeam&) = delete;

    static UiSeam* Current();

    struct MessageBoxShown {
        CString caption;
        CString text;
        UINT type = 0;
        int answer = 0;
        UINT Icon() const;     // MB_ICON... part of the type
        UINT Buttons() const;  // MB_OK, MB_YESNO, ...
    };
    struct FileDialogShown {
        BOOL open = TRUE;
        CString defaultExt;
        CString fileName;
        CString filter;
        CString answer;  // the path returned; empty when cancelled
    };
    struct ModalShown {
        UINT templateId = 0;
        CString caption;
        INT_PTR result = 0;
    };
    struct PopupMenuShown {
        std::vector<UINT> commandIds;
        std::vector<CString> texts;
        std::vector<bool> grayed;
        UINT picked = 0;
    };

    // Answers, each used by the next thing of its kind that is shown.
    void AnswerMessageBox(int answer);
    void AnswerFileDialog(const CString& path);  // an empty path cancels
    void AnswerColorDialog(COLORREF color, BOOL ok = TRUE);
    void AnswerPrintDialog(BOOL ok);
    // The driver runs the nested dialog once it is initialised: it finds controls,
    // types, clicks; what it returns is the result unless the dialog ended itself.
    void AnswerModal(std::function<INT_PTR(CDialog&)> driver);
    void AnswerPopupMenu(UINT commandId);  // 0 dismisses the menu
    // The font dialog's choice: face name, height (pixels, as a font description holds it) and colour.
    void AnswerFontDialog(const CString& faceName, LONG height, COLORREF color, BOOL ok = TRUE);
    // The next drag drops on the window at the point of its client area, with the keys held
    // (MK_CONTROL, ...); an unanswered drag drops nowhere.
    void AnswerDragDrop(CWnd* target, POINT clientPoint, DWORD keyState);

    std::vector<MessageBoxShown> messageBoxes;
    std::vector<FileDialogShown> fileDialogs;
    std::vector<ModalShown> modals;
    std::vector<PopupMenuShown> popupMenus;
    std::vector<COLORREF> colorDialogs;
    std::vector<CString> fontDialogs;  // the face name each font dialog started with
    int dragDrops = 0;
    // The clipboard while the seam lives: the bytes of its text (CF_TEXT), when it holds one.
    BOOL clipboardHasText = FALSE;
    CStringA clipboardText;
    int printDialogs = 0;

    // Delivers the posted messages, those posted meanwhile included; returns how many.
    int RunPostedMessages();
    // Runs one pending timer of the window as its time would have come.
    BOOL FireTimer(CWnd* wnd, UINT_PTR id);
    BOOL HasTimer(CWnd* wnd, UINT_PTR id) const;
    // Where GetCursorPos says the mouse is (screen coordinates).
    POINT cursor;
    // Where an accepted print dialog prints (a PDF file); empty: the temporary folder.
    CString printFile;

    // Used by the layer.
    int TakeMessageBoxAnswer(const MessageBoxShown& shown);
    BOOL TakeFileDialogAnswer(FileDialogShown& shown);
    BOOL TakeColorDialogAnswer(COLORREF& color);
    BOOL TakePrintDialogAnswer();
    std::function<INT_PTR(CDialog&)> TakeModalDriver(const ModalShown& shown);
    UINT TakePopupMenuAnswer(PopupMenuShown& shown);
    struct FontAnswer {
        CString faceName;
        LONG height = 0;
        COLORREF color = 0;
        BOOL ok = FALSE;
    };
    FontAnswer TakeFontDialogAnswer(const CString& shownFace);
    struct DragAnswer {
        CWnd* target = nullptr;
        POINT point;
        DWORD keyState = 0;
    };
    DragAnswer TakeDragDropAnswer();
    void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Posted;
    std::deque<int> m_messageBoxAnswers;
    std::deque<CString> m_fileAnswers;
    std::deque<std::pair<COLORREF, BOOL>> m_colorAnswers;
    std::deque<BOOL> m_printAnswers;
    std::deque<std::function<INT_PTR(CDialog&)>> m_modalDrivers;
    std::deque<UINT> m_popupAnswers;
    std::deque<FontAnswer> m_fontAnswers;
    std::deque<DragAnswer> m_dragAnswers;
    std::deque<Posted>* m_posted;
    UiSeam* m_previous;
};

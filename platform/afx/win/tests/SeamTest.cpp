/*
 * These tests run windows, dialogs and common dialogs with nobody at the screen. A test queues
 * answers or driver functions on the seam, starts the modal call, and then reads the result and
 * what the seam recorded; a call that finds nothing queued takes its default. Small window classes
 * note the messages that reach them in lists of strings, whose order shows the order of
 * notification. Mouse and keyboard are imitated by Qt events sent straight to a widget or by the
 * controls' own click helpers. The one test without the fixture runs a real event loop.
 */
#include "ExampleDialog.h"
#include "SeamFixture.h"

#include "platform/afx/OpenTransactions.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/MessageBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace seam_test {

// A window that counts its paints and swallows Esc before any control sees it.
class CCountingWnd : public CWnd {
public:
    int paints = 0;
    // Holds the virtual key of each message offered to PreTranslateMessage, swallowed or not.
    std::vector<UINT> keys;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.TextOut(2, 2, "正在处理……");
        ++paints;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Noted before the decision, so a swallowed Esc is in the list as well. TRUE means
        // handled, and the control never gets the key.
        keys.push_back(static_cast<UINT>(msg->wParam));
        return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
    }
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Tells what Enter did; may swallow it first.
class CEnterWatchDlg : public CExampleDlg {
public:
    bool swallowEnter = false;
    std::vector<std::string> seen;
    // The base class is not called, so Enter leaves the dialog open and the test itself destroys
    // it.
    void OnOK() override { seen.push_back("ok"); }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        return swallowEnter && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
    }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCloseButton() { seen.push_back("close"); }
};

// The derived map is searched before the base's, so a click on IDC_CLOSE comes here and not to a
// handler of CExampleDlg.
BEGIN_MESSAGE_MAP(CEnterWatchDlg, CExampleDlg)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

// Every modal thing takes the queued answer, or its default, and is recorded.
TEST_F(SeamTest, ModalThingsTakeTheQueuedAnswers)
{
    // Only the first box has an answer waiting. The second falls back to its default, OK, and the
    // third to Cancel, because MB_DEFBUTTON2 makes the second button the default.
    seam.AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox("确定要删除吗？", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("保存成功！", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "继续？", "系统消息", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    ASSERT_EQ(seam.messageBoxes.size(), 3u);
    EXPECT_EQ(seam.messageBoxes[2].caption, CString("系统消息"));
    EXPECT_EQ(seam.messageBoxes[2].text, CString("继续？"));

    // The save dialog uses up this path, so the open dialog after it finds none and is cancelled.
    // The file title is the name without folder and extension.
    seam.AnswerFileDialog("/tmp/房间.xls");
    CFileDialog save(FALSE, "xls", "房间", OFN_OVERWRITEPROMPT, "Excel 文件 (*.xls)|*.xls||");
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), CString("/tmp/房间.xls"));
    EXPECT_EQ(save.GetFileTitle(), CString("房间"));
    CFileDialog open(TRUE);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    ASSERT_EQ(seam.fileDialogs.size(), 2u);
    EXPECT_FALSE(seam.fileDialogs[0].open);
    EXPECT_EQ(seam.fileDialogs[0].filter, CString("Excel 文件 (*.xls)|*.xls||"));

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1264, "更换操作员");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 1266, "锁定");
    // The queued command is returned although its entry is grayed: the seam does not check the
    // choice against the entry's state. The second call has no answer left and returns 0, as when
    // a menu is dismissed.
    seam.AnswerPopupMenu(1266);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 10, 10, nullptr), 1266);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 10, 10, nullptr), 0);
    ASSERT_EQ(seam.popupMenus.size(), 2u);
    // The separator leaves no id in the record, so two ids stand for three entries.
    EXPECT_EQ(seam.popupMenus[0].commandIds, (std::vector<UINT>{1264, 1266}));
    EXPECT_EQ(seam.popupMenus[0].texts[0], CString("更换操作员"));
    EXPECT_EQ(menu.GetMenuState(1266, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

// RecordShown has no object to write to, so its records are kept here and outlive a test. Whoever
// uses them must clear them first.
std::vector<CString> g_shownInTransaction;

void RecordShown(const CString& shown)
{
    g_shownInTransaction.push_back(shown);
}

// Whatever waits for the operator while a transaction is open is reported;
// the same after the transaction closed is not.
TEST_F(SeamTest, ModalThingsWhileATransactionIsOpenAreReported)
{
    g_shownInTransaction.clear();
    // Setting a handler returns the one before it, which is put back below so that later tests do
    // not report to RecordShown.
    const TransactionWaitHandler testMain = AfxSetTransactionWaitHandler(RecordShown);
    // Six kinds of waiting in a fixed order, which the indices checked at the end rely on. No
    // answers are queued, so each ends with its default.
    const auto showEverything = [] {
        AfxMessageBox("保存失败！", MB_OK);
        CExampleDlg().DoModal();
        CFileDialog(TRUE).DoModal();
        CColorDialog().DoModal();
        CFontDialog().DoModal();
        CPrintDialog(FALSE).DoModal();
    };
    // Openings are counted. Two openings and one closing leave one transaction open, so the first
    // round is reported in full; the second closing brings the count to 0, and the second round
    // adds nothing.
    AfxTransactionOpened();
    AfxTransactionOpened();  // a guard joining another
    AfxTransactionClosed();
    showEverything();
    AfxTransactionClosed();
    showEverything();
    // Restored before the assertions, because a failed ASSERT leaves the test at once and would
    // skip it.
    AfxSetTransactionWaitHandler(testMain);
    ASSERT_EQ(g_shownInTransaction.size(), 6u);
    // Left and Right count characters, not UTF-8 bytes: the prefix is 13 characters with its
    // opening quote, the message 5. What stands between them is not compared.
    EXPECT_EQ(g_shownInTransaction[0].Left(13), CString("message box “"));
    EXPECT_EQ(g_shownInTransaction[0].Right(5), CString("保存失败！"));
    EXPECT_EQ(g_shownInTransaction[1].Left(7), CString("dialog "));
    EXPECT_EQ(g_shownInTransaction[5], CString("print dialog"));
}

// A dialog opened from a dialog is run by the next queued driver; without one it is cancelled.
TEST_F(SeamTest, NestedModalDialogsAreDrivenByTheTest)
{
    CExampleDlg outer;
    INT_PTR nestedResult = 0;
    // The driver runs inside outer.DoModal, while the locals it captures by reference are still
    // alive. It must queue the driver for the inner dialog before starting that one, since each
    // modal run takes the next driver from the queue.
    seam.AnswerModal([&](CDialog& dialog) {
        CExampleDlg inner;
        seam.AnswerModal([](CDialog& nested) {
            nested.SetDlgItemText(IDC_REMARK, "内层");
            // The click ends the inner dialog with IDOK, and that result stands although the
            // driver returns IDCANCEL afterwards.
            static_cast<CButton*>(nested.GetDlgItem(IDC_CLOSE))->Click();
            return IDCANCEL;
        });
        nestedResult = inner.DoModal();
        // Both drivers are used up by now, so this dialog is cancelled.
        EXPECT_EQ(CExampleDlg().DoModal(), IDCANCEL);
        return static_cast<INT_PTR>(dialog.GetDlgCtrlID() == 0 ? IDOK : IDABORT);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(nestedResult, IDOK);
    // Runs are recorded as they end, not as they start: the inner one with IDOK, the undriven one
    // with IDCANCEL, and the outer one last with IDOK.
    ASSERT_EQ(seam.modals.size(), 3u);
    EXPECT_EQ(seam.modals[0].result, IDOK);
    EXPECT_EQ(seam.modals[1].result, IDCANCEL);
    EXPECT_EQ(seam.modals[2].result, IDOK);
}

// Closing a dialog by its frame is a Cancel; a missing template fails the run.
TEST_F(SeamTest, CloseBoxCancelsAndMissingTemplateFails)
{
    CDialog plain(9001);
    // Closing the frame has already settled the result as IDCANCEL, so the IDOK returned here has
    // no effect.
    seam.AnswerModal([](CDialog& dialog) {
        dialog.widget()->close();
        return IDOK;
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    // No template has this number, so the modal run answers -1 and Create answers false. Neither
    // is mistaken for a Cancel.
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(4242));
}

// A confined cursor is reported inside its rectangle, wherever the mouse went.
TEST_F(SeamTest, ConfinedCursorStaysInside)
{
    // The right and bottom edges lie outside the rectangle, so x runs from 10 to 299 and y from 20
    // to 199. The mouse at (5, 500) is therefore reported at (10, 199), and at (400, -3) at (299,
    // 20).
    const struct {
        POINT mouse;
        POINT reported;
    } cases[] = {{{50, 50}, {50, 50}}, {{5, 500}, {10, 199}}, {{400, -3}, {299, 20}}};
    const RECT confinement{10, 20, 300, 200};
    ClipCursor(&confinement);
    for (const auto& c : cases) {
        seam.cursor = c.mouse;
        POINT point;
        GetCursorPos(&point);
        EXPECT_EQ(point.x, c.reported.x);
        EXPECT_EQ(point.y, c.reported.y);
    }
    // A null rectangle lifts the confinement, so y 500 comes back unchanged.
    ClipCursor(nullptr);
    seam.cursor = POINT{5, 500};
    POINT point;
    GetCursorPos(&point);
    EXPECT_EQ(point.y, 500);
}

// UpdateWindow paints at once, with no event loop running.
TEST_F(SeamTest, UpdateWindowPaintsAtOnce)
{
    CCountingWnd window;
    ASSERT_TRUE(window.CreateEx(0, "进度", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
    window.UpdateWindow();
    // Showing the window may already have painted it, so the first count is only a lower bound.
    // The second call must add exactly one paint, although nothing was invalidated in between.
    const int first = window.paints;
    EXPECT_GE(first, 1);
    window.UpdateWindow();
    EXPECT_EQ(window.paints, first + 1);
    window.DestroyWindow();
}

// Keys pass PreTranslateMessage of the window and its parents before any control handles them.
TEST_F(SeamTest, PreTranslateMessageFiltersKeys)
{
    CCountingWnd window;
    ASSERT_TRUE(window.CreateEx(0, "窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(4, 4, 150, 30), &window, 1006));
    auto* line = qobject_cast<QLineEdit*>(edit.widget());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(line, &escape);
    QApplication::sendEvent(line, &letter);
    // The key is reported as the virtual key 'A', while the text that reaches the edit is the
    // lower-case "a".
    EXPECT_EQ(window.keys, (std::vector<UINT>{VK_ESCAPE, 'A'}));
    // An event left unaccepted would be passed on by Qt to the parent widgets, so a swallowed key
    // has to count as accepted.
    EXPECT_TRUE(escape.isAccepted());
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("a"));
    window.DestroyWindow();
}

// Watches the tree's notifications: what the hit test says at each click, and the box's state then.
class CTreeWatchDlg : public CExampleDlg {
public:
    std::vector<std::string> seen;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickTree(NMHDR*, LRESULT* result)
    {
        auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE));
        // The click notification carries no position, so the handler asks for the cursor and
        // converts it to the tree's coordinates. It works only if the click helper has put the
        // cursor on the spot it clicks.
        CPoint point;
        GetCursorPos(&point);
        tree->ScreenToClient(&point);
        UINT flags = 0;
        HTREEITEM hit = tree->HitTest(point, &flags);
        // The flags are compared whole and not bit by bit, so a hit that sets several of them
        // reads "elsewhere".
        const char* where = flags == TVHT_ONITEMSTATEICON ? "box" : flags == TVHT_ONITEMLABEL ? "label" : "elsewhere";
        seen.push_back(std::string("click ") + where + " of " + tree->GetItemText(hit).toStdString() +
                       (tree->GetCheck(hit) ? " checked" : " unchecked"));
        *result = 0;
    }
    afx_msg void OnSelchangedTree(NMHDR* header, LRESULT* result)
    {
        // The NMHDR is the first member of the larger structure, which is what makes this cast
        // valid for TVN_SELCHANGED.
        auto* change = reinterpret_cast<NMTREEVIEW*>(header);
        auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE));
        seen.push_back("selected " + tree->GetItemText(change->itemNew.hItem).toStdString() +
                       (change->action == TVC_BYMOUSE ? " by mouse" : " by code"));
        *result = 0;
    }
};

// Refuses to edit the root's label; takes a new label unless it is empty.
class CLabelEditDlg : public CExampleDlg {
public:
    std::vector<std::string> seen;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBeginlabeleditTree(NMHDR* header, LRESULT* result)
    {
        // For this notification a nonzero result refuses the edit, so the comparison with the root
        // item lets every other item through.
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        seen.push_back("begin " + CString(info->item.pszText).toStdString());
        *result = info->item.hItem == static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE))->GetRootItem();
    }
    afx_msg void OnEndlabeleditTree(NMHDR* header, LRESULT* result)
    {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        // A null text means the edit was cancelled, which is different from an empty one. The
        // result has the opposite sense to the begin handler's: nonzero takes the new label, so
        // both a null and an empty text leave the old one.
        const CString text = info->item.pszText ? CString(info->item.pszText) : CString("(cancelled)");
        seen.push_back("end " + text.toStdString());
        *result = info->item.pszText && info->item.pszText[0] != 0;
    }
};

BEGIN_MESSAGE_MAP(CTreeWatchDlg, CExampleDlg)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClickTree)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelchangedTree)
END_MESSAGE_MAP()

// Starts dragging the row's picture where the drag began.
class CDragWatchDlg : public CExampleDlg {
public:
    std::vector<std::string> seen;
    // Owned by the dialog, because the drag goes on after the handler that began it has returned.
    std::unique_ptr<CImageList> image;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBegindragRoomList(NMHDR* header, LRESULT* result)
    {
        auto* drag = reinterpret_cast<NMLISTVIEW*>(header);
        seen.push_back("drag " + m_list.GetItemText(drag->iItem, 0).toStdString());
        CPoint upLeft;
        // CreateDragImage hands over a new object, which the pointer takes, and sets upLeft to the
        // corner of the row's picture.
        image.reset(m_list.CreateDragImage(drag->iItem, &upLeft));
        // The hot spot is the drag point measured from the picture's corner. With a drag at (50,
        // 30) and a corner at (0, 20) it is (50, 10), which keeps the picture under the mouse as
        // it was grabbed.
        image->BeginDrag(0, CPoint(drag->ptAction.x - upLeft.x, drag->ptAction.y - upLeft.y));
        // From here on, points are in the coordinates of the list, and so are those passed to
        // DragMove.
        CImageList::DragEnter(&m_list, CPoint(drag->ptAction.x, drag->ptAction.y));
        *result = 0;
    }
};

BEGIN_MESSAGE_MAP(CDragWatchDlg, CExampleDlg)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_ROOM_LIST, OnBegindragRoomList)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLabelEditDlg, CExampleDlg)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_TREE, OnBeginlabeleditTree)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, OnEndlabeleditTree)
END_MESSAGE_MAP()

// Enter presses the focused push button, else the dialog's default button; a window may swallow it first.
TEST_F(SeamTest, EnterPressesTheRightButton)
{
    struct Case {
        int focusId;
        bool swallow;
        std::vector<std::string> expected;
    };
    // With the focus in the key field Enter reaches the default button and so OnOK. On the close
    // button it presses that one instead, and OnOK is not called. When the dialog swallows the
    // key, nothing is noted at all.
    const Case cases[] = {
        {IDC_KEY, false, {"ok"}},
        {IDC_CLOSE, false, {"close"}},
        {IDC_KEY, true, {}},
    };
    for (const Case& c : cases) {
        CEnterWatchDlg dialog;
        dialog.swallowEnter = c.swallow;
        ASSERT_TRUE(dialog.Create(9001));
        dialog.ShowWindow(SW_SHOW);
        dialog.widget()->activateWindow();
        // A disabled control cannot take the focus, so it is enabled first whatever the template
        // says.
        dialog.GetDlgItem(c.focusId)->EnableWindow(TRUE);
        dialog.GetDlgItem(c.focusId)->SetFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Where the platform gives no widget the focus, the key goes to the dialog itself.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.widget(), &enter);
        EXPECT_EQ(dialog.seen, c.expected) << c.focusId;
        dialog.DestroyWindow();
    }
}

// A click on a tree item's label selects it, then notifies; a click on its box notifies
// first and toggles after; the handler's hit test sees where the mouse is.
TEST_F(SeamTest, TreeClicksNotifyBeforeTheBoxToggles)
{
    CTreeWatchDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    dialog.ShowWindow(SW_SHOW);
    auto* tree = static_cast<CTreeCtrl*>(dialog.GetDlgItem(IDC_TREE));
    HTREEITEM first = tree->GetChildItem(tree->GetRootItem());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tree->GetItemText(tree->GetNextSiblingItem(first)), CString("二号楼"));

    tree->ClickCheckBox(first);
    EXPECT_TRUE(tree->GetCheck(first));
    tree->ClickItem(first);
    tree->SelectItem(tree->GetRootItem());
    // The box click noted "unchecked" although the item was checked right after, so the notice
    // came before the toggle; it also selected nothing. The label click gives the selection first
    // and the click second, and SelectItem is marked as done by code.
    EXPECT_EQ(dialog.seen,
              (std::vector<std::string>{"click box of 一号楼 unchecked", "selected 一号楼 by mouse",
                                        "click label of 一号楼 checked", "selected 所有管理区域 by code"}));
    dialog.DestroyWindow();
}

// Without the seam a modal run is the event loop: posted messages arrive in it and EndDialog ends it.
TEST(RealModalTest, EventLoopRunsUntilEndDialog)
{
    // Not a SeamTest, so no SetUp has set the folder.
    AfxSetResourceFolder(ESTATE_SOURCE_DIR "/platform/afx/win/tests/resources");
    CExampleDlg dialog;
    // A zero timer fires only once an event loop runs, and here that is the loop inside DoModal.
    QTimer::singleShot(0, [&dialog] {
        dialog.PostMessage(WM_PROGRESS, 12);
        // The second timer leaves the click to a later turn of the loop, so the posted message
        // arrives first. Without the click nothing would end the run.
        QTimer::singleShot(0, [&dialog] { static_cast<CButton*>(dialog.GetDlgItem(IDC_CLOSE))->Click(); });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"progress 12", "close"}));
}

// A label edit asks the parent before and after; the label changes only when the parent takes the text.
TEST_F(SeamTest, TreeLabelsEditWhenTheParentAgrees)
{
    struct Case {
        const char* name;
        const char* typed;  // null: the edit is cancelled with Esc
        const char* label;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"taken", "三号楼", "三号楼", {"begin 一号楼", "end 三号楼"}},
        {"refused", "", "一号楼", {"begin 一号楼", "end "}},
        {"cancelled", nullptr, "一号楼", {"begin 一号楼", "end (cancelled)"}},
    };
    for (const Case& c : cases) {
        CLabelEditDlg dialog;
        ASSERT_TRUE(dialog.Create(9001));
        dialog.ShowWindow(SW_SHOW);
        auto* tree = static_cast<CTreeCtrl*>(dialog.GetDlgItem(IDC_TREE));
        // Labels can be edited only with this style, which the test adds itself.
        tree->ModifyStyle(0, TVS_EDITLABELS);
        HTREEITEM first = tree->GetChildItem(tree->GetRootItem());
        // The first click only selects the item. A click on an item already selected opens the
        // edit, hence the same call twice.
        tree->ClickItem(first);
        EXPECT_EQ(tree->GetEditControl(), nullptr) << c.name;
        tree->ClickItem(first);
        CEdit* edit = tree->GetEditControl();
        ASSERT_NE(edit, nullptr) << c.name;
        CString shown;
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, CString("一号楼")) << c.name;
        if (c.typed) {
            // The typed text replaces the old label and is not added to it, and an empty string
            // leaves the field empty.
            edit->TypeText(c.typed);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(edit->m_hWnd, &enter);
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(edit->m_hWnd, &escape);
        }
        // The key has ended the edit, so the pointer taken above is not to be used from here on.
        EXPECT_EQ(tree->GetEditControl(), nullptr) << c.name;
        EXPECT_EQ(tree->GetItemText(first), CString(c.label)) << c.name;
        EXPECT_EQ(dialog.seen, c.seen) << c.name;

        dialog.seen.clear();
        // The root is refused by the begin handler, so no edit control comes back and no "end"
        // follows the "begin".
        EXPECT_EQ(tree->EditLabel(tree->GetRootItem()), nullptr) << c.name;
        EXPECT_EQ(dialog.seen, (std::vector<std::string>{"begin 所有管理区域"})) << c.name;
        dialog.DestroyWindow();
    }
}

// A press on a row and a move with the button held begin one drag; the row's picture follows the mouse.
TEST_F(SeamTest, ListRowsBeginADragWithTheirPicture)
{
    CDragWatchDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    dialog.ShowWindow(SW_SHOW);
    for (const char* key : {"101", "102", "103"})
        dialog.m_list.InsertItem(dialog.m_list.GetItemCount(), key);
    // In a Qt scroll area the mouse events go to the viewport, not to the list widget itself.
    QWidget* viewport = qobject_cast<QAbstractScrollArea*>(dialog.m_list.m_hWnd)->viewport();
    CRect row;
    ASSERT_TRUE(dialog.m_list.GetItemRect(1, &row, LVIR_BOUNDS));
    // The row's rectangle is in the list's coordinates, and the header above the rows makes those
    // differ from the viewport's.
    const QPoint press = viewport->mapFrom(dialog.m_list.m_hWnd, row.CenterPoint().toQPoint());
    // For a move Qt expects no changed button, while the held ones are still given in `buttons`.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    // One pixel is less than the distance that starts a drag, so nothing may be noted yet.
    send(QEvent::MouseMove, press + QPoint(1, 0), Qt::LeftButton);
    EXPECT_TRUE(dialog.seen.empty());
    // This move starts the drag. The next one, with the button still held, must not start another,
    // nor the one after the release. The row noted is 102, where the press was, not the one 30
    // pixels further down.
    send(QEvent::MouseMove, press + QPoint(0, 30), Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(0, 40), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, press + QPoint(0, 40), Qt::NoButton);
    send(QEvent::MouseMove, press + QPoint(0, 50), Qt::NoButton);
    EXPECT_EQ(dialog.seen, (std::vector<std::string>{"drag 102"}));

    ASSERT_NE(dialog.image, nullptr);
    EXPECT_EQ(dialog.image->GetImageSize(), row.Size());
    // The picture is a top-level widget of its own and can be found only by its object name.
    QWidget* picture = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        picture = top->objectName() == "afxDragImage" ? top : picture;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    // The drag point less the hot spot is the row's corner, so the picture starts exactly over its
    // row.
    EXPECT_EQ(picture->pos(), dialog.m_list.m_hWnd->mapToGlobal(row.TopLeft().toQPoint()));
    // The press was at the centre of the row, so the hot spot is the centre less the corner.
    // Adding the same offset to the wanted corner must put the picture 5 to the right and 7 down.
    CImageList::DragMove(CPoint(row.left + 5, row.top + 7) + (row.CenterPoint() - row.TopLeft()));
    EXPECT_EQ(picture->pos(), dialog.m_list.m_hWnd->mapToGlobal(QPoint(row.left + 5, row.top + 7)));
    // The drag is ended while the list it was entered on still exists.
    CImageList::EndDrag();
    dialog.DestroyWindow();
}

}  // namespace seam_test

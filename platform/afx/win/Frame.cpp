/*
 * Implements frame windows, toolbars, status bars, docking bars and views on top of Qt's main
 * window classes. Menu items and toolbar buttons are QActions carrying their command ID as data; a
 * triggered one is sent as WM_COMMAND to its window, where the frame offers it to the active view
 * before handling it itself. State travels the other way: UpdateActions sends the frame an update
 * message per command, and the handler changes the action through CCmdUI. The first frame created
 * becomes the main window unless one is already set, and its destruction quits the application.
 */
#include "platform/afx/win/Frame.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/WndPrivate.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Does not own the window. CFrameWnd::Create fills it when it is empty, AfxSetMainWnd replaces it,
// and the frame's PostNcDestroy clears it.
CWnd* g_mainWnd = nullptr;

// The least width and height of a sizing bar's windows.
constexpr int kLeastBarSide = 40;

// A named dock bar outranks the bar's style. Otherwise the order is top, left, right, then bottom:
// a bar that allows left and right goes left, and one with no alignment bits goes to the bottom.
Qt::DockWidgetArea AreaOf(UINT dockBarId, DWORD barStyle)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_TOP: return Qt::TopDockWidgetArea;
    default: break;
    }
    // No dock bar named: the first side the bar's own alignment allows.
    if (barStyle & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (barStyle & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (barStyle & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    return Qt::BottomDockWidgetArea;
}

// Collects every side the style allows, where AreaOf picks a single one. A style without alignment
// bits gives an empty set, so the bar can dock nowhere.
Qt::DockWidgetAreas AreasOf(DWORD style)
{
    Qt::DockWidgetAreas areas;
    if (style & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (style & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    if (style & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (style & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    return areas;
}

// Sends a command to the window that owns a toolbar or a menu bar: its frame.
void SendCommand(QWidget* from, UINT id)
{
    if (CWnd* frame = CWnd::FromHandle(from->window()))
        frame->SendMessage(WM_COMMAND, id, 0);
}

// Searches depth first and returns the first match, or nullptr. An entry that opens a submenu is
// never a match itself, only what lies below it; separators are passed over because their missing
// data would read as ID 0.
QAction* FindAction(const QList<QAction*>& actions, UINT id)
{
    for (QAction* action : actions) {
        if (action->menu()) {
            if (QAction* found = FindAction(action->menu()->actions(), id))
                return found;
        } else if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

void UpdateActions(CWnd* frame, const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action->menu()) {
            UpdateActions(frame, action->menu()->actions());
            continue;
        }
        // Without data there is no command to ask about.
        if (action->isSeparator() || !action->data().isValid())
            continue;
        // The update object lives on the stack for the length of this one message, so a handler
        // must not keep its address.
        CCmdUI update(action->data().toUInt(), action);
        frame->SendMessage(AFX_WM_UPDATE_COMMAND_UI, update.m_nID, reinterpret_cast<LPARAM>(&update));
    }
}

// Refreshes the commands of a popup just before it opens. The frame is looked up at that moment,
// not captured, so a window that is no longer bound is simply skipped. The menu is the
// connection's context, so the connection ends with it.
void WatchPopups(QMenu* menu, QWidget* frameWidget)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, frameWidget] {
        if (CWnd* frame = CWnd::FromHandle(frameWidget))
            UpdateActions(frame, menu->actions());
    });
    for (QAction* action : menu->actions()) {
        if (action->menu())
            WatchPopups(action->menu(), frameWidget);
    }
}

}  // namespace

namespace afxwin {

// Replaces whatever the bar held before; a null menu just leaves it empty.
void InstallMenuBar(QWidget* mainWindow, QMenu* menu)
{
    auto* frame = qobject_cast<QMainWindow*>(mainWindow);
    if (!frame)
        return;
    QMenuBar* bar = frame->menuBar();
    bar->clear();
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        bar->addAction(action);
    // The bar outlives its menus, so the connection is made once and remembered in a property.
    // Connecting again for a second menu would send each command twice.
    if (!bar->property("afxConnected").toBool()) {
        bar->setProperty("afxConnected", true);
        // The bar's signal also reports actions triggered in its submenus, so this one connection
        // serves the whole menu tree.
        QObject::connect(bar, &QMenuBar::triggered, bar, [bar](QAction* action) {
            if (!action->menu())
                SendCommand(bar, action->data().toUInt());
        });
    }
    WatchPopups(menu, mainWindow);
}

}  // namespace afxwin

// ---- command updates ----

void CCmdUI::Enable(BOOL on)
{
    if (m_action)
        m_action->setEnabled(on != FALSE);
}

void CCmdUI::SetCheck(int check)
{
    if (!m_action)
        return;
    // Only a checkable action can show a mark. It remains checkable after being unchecked.
    m_action->setCheckable(true);
    m_action->setChecked(check != 0);
}

void CCmdUI::SetText(const CString& text)
{
    if (m_action)
        m_action->setText(text.toQString());
}

// ---- control bars ----

void CControlBar::EnableDocking(DWORD style)
{
    m_dockStyle = style;
    // The bar is either a dock widget or a toolbar. Qt gives both kinds of area the same values
    // (left 1, right 2, top 4, bottom 8), which is why the set can be cast for a toolbar.
    if (auto* dock = qobject_cast<QDockWidget*>(DockWidget()))
        dock->setAllowedAreas(AreasOf(style));
    else if (auto* bar = qobject_cast<QToolBar*>(DockWidget()))
        bar->setAllowedAreas(Qt::ToolBarAreas(static_cast<int>(AreasOf(style))));
}

BOOL CControlBar::IsVisible() const
{
    // Qt counts a widget as visible only when its ancestors are shown too, so a bar in a hidden
    // frame gives FALSE.
    return DockWidget() && DockWidget()->isVisible() ? TRUE : FALSE;
}

// ---- toolbars ----

CImageList* CToolBarCtrl::SetImageList(CImageList* images)
{
    if (!m_bar)
        return nullptr;
    CImageList* old = GetImageList();
    // The bar stores a bare pointer and does not own the list, so the list must outlive the bar or
    // be replaced first.
    m_bar->setProperty("afxImages", QVariant::fromValue<void*>(images));
    // Buttons already made take their pictures from the new list.
    int index = 0;
    // A button without a stored image number takes its position among the buttons, separators not
    // counted: button, separator, button use images 0 and 1. A null list or a number out of range
    // leaves the icon as it was.
    for (QAction* action : m_bar->actions()) {
        const int image = action->property("afxImage").isValid() ? action->property("afxImage").toInt() : index;
        if (!action->isSeparator() && images && image >= 0 && image < images->GetImageCount())
            action->setIcon(QIcon(QPixmap::fromImage(images->GetImage(image))));
        index += action->isSeparator() ? 0 : 1;
    }
    return old;
}

CImageList* CToolBarCtrl::GetImageList() const
{
    return m_bar ? static_cast<CImageList*>(m_bar->property("afxImages").value<void*>()) : nullptr;
}

// Appends to the buttons already there. Icons come from the image list in force now, so the list
// should be set first; SetImageList gives them pictures later otherwise.
BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons)
{
    if (!m_bar)
        return FALSE;
    CImageList* images = GetImageList();
    for (int i = 0; i < count; ++i) {
        const TBBUTTON& button = buttons[i];
        if (button.fsStyle & TBSTYLE_SEP) {
            m_bar->addSeparator();
            continue;
        }
        // A value above 0xFFFF is taken as the address of zero-terminated UTF-16 text; anything
        // smaller gives a button without text.
        const QString text =
            button.iString > 0xFFFF ? QString::fromUtf16(reinterpret_cast<const char16_t*>(button.iString)) : QString();
        QAction* action = m_bar->addAction(text);
        action->setData(static_cast<uint>(button.idCommand));
        action->setProperty("afxImage", button.iBitmap);
        action->setEnabled(button.fsState & TBSTATE_ENABLED);
        action->setVisible(!(button.fsState & TBSTATE_HIDDEN));
        // Must come before setChecked, which needs a checkable action to show a mark.
        action->setCheckable(button.fsStyle & TBSTYLE_CHECK);
        action->setChecked(button.fsState & TBSTATE_CHECKED);
        if (images && button.iBitmap >= 0 && button.iBitmap < images->GetImageCount())
            action->setIcon(QIcon(QPixmap::fromImage(images->GetImage(button.iBitmap))));
    }
    return TRUE;
}

// Separators count as well, matching the indexes CToolBar uses.
int CToolBarCtrl::GetButtonCount() const
{
    return m_bar ? static_cast<int>(m_bar->actions().size()) : 0;
}

// This and the calls below find the button by command ID, not by position, and return FALSE when
// the bar has no such button.
BOOL CToolBarCtrl::EnableButton(int id, BOOL enable)
{
    QAction* action = m_bar ? FindAction(m_bar->actions(), static_cast<UINT>(id)) : nullptr;
    if (action)
        action->setEnabled(enable != FALSE);
    return action ? TRUE : FALSE;
}

BOOL CToolBarCtrl::CheckButton(int id, BOOL check)
{
    QAction* action = m_bar ? FindAction(m_bar->actions(), static_cast<UINT>(id)) : nullptr;
    if (action) {
        action->setCheckable(true);
        action->setChecked(check != FALSE);
    }
    return action ? TRUE : FALSE;
}

BOOL CToolBarCtrl::HideButton(int id, BOOL hide)
{
    QAction* action = m_bar ? FindAction(m_bar->actions(), static_cast<UINT>(id)) : nullptr;
    if (action)
        action->setVisible(!hide);
    return action ? TRUE : FALSE;
}

BOOL CToolBarCtrl::IsButtonEnabled(int id) const
{
    QAction* action = m_bar ? FindAction(m_bar->actions(), static_cast<UINT>(id)) : nullptr;
    return action && action->isEnabled() ? TRUE : FALSE;
}

BOOL CToolBarCtrl::SetButtonWidth(int minWidth, int maxWidth)
{
    if (!m_bar)
        return FALSE;
    // The style sheet replaces any the bar had, so the latest call decides the widths.
    m_bar->setStyleSheet(QString("QToolButton { min-width: %1px; max-width: %2px; }").arg(minWidth).arg(maxWidth));
    return TRUE;
}

// The size is not applied; the result only tells whether there is a bar.
BOOL CToolBarCtrl::SetButtonSize(CSize)
{
    return m_bar ? TRUE : FALSE;
}

BOOL CToolBarCtrl::SetBitmapSize(CSize size)
{
    if (!m_bar)
        return FALSE;
    m_bar->setIconSize(size.toQSize());
    return TRUE;
}

QToolBar* CToolBar::Bar() const
{
    return qobject_cast<QToolBar*>(m_hWnd);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, TBSTYLE_FLAT, style, CRect(), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, CRect, UINT id)
{
    AfxEnsureApplication();
    // Refuses a second creation, and a parent that has no window yet.
    if (m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    auto* bar = new QToolBar(parent->m_hWnd);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(19, 19));
    afxwin::SetWidgetClass(bar, "ToolbarWindow32");
    afxwin::SetWidgetId(bar, static_cast<int>(id));
    // When the upper half holds window style bits, WS_CHILD and WS_VISIBLE are taken out so that
    // the bar style keeps the CBRS flags: WS_CHILD | WS_VISIBLE | CBRS_TOP becomes CBRS_TOP.
    m_barStyle = style & 0xFFFF0000 ? (style & ~(WS_CHILD | WS_VISIBLE)) : style;
    m_style = style;
    m_ownsWidget = true;
    BindWidget(bar, false);
    // The control object works on the same QToolBar, so changes through either one show in both.
    m_ctrl = CToolBarCtrl(bar);
    QObject::connect(bar, &QToolBar::actionTriggered, bar,
                     [bar](QAction* action) { SendCommand(bar, action->data().toUInt()); });
    // In a frame the bar starts at the top; DockControlBar can move it afterwards. With any other
    // parent it stays a plain child widget.
    if (auto* frame = qobject_cast<QMainWindow*>(parent->m_hWnd))
        frame->addToolBar(Qt::TopToolBarArea, bar);
    bar->setVisible(style & WS_VISIBLE);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    const auto* buttons = AfxLoadToolBarTemplate(id);
    if (!buttons || !Bar())
        return FALSE;
    CBitmap strip;
    // A missing bitmap is no failure: the buttons are still made, just without new pictures.
    if (strip.LoadBitmap(id)) {
        m_images = std::make_unique<CImageList>();
        m_images->Create(buttons->imageSize.cx, buttons->imageSize.cy, ILC_COLOR32 | ILC_MASK, 0, 4);
        // Light grey is the mask colour, so those pixels become transparent.
        m_images->Add(&strip, RGB(192, 192, 192));
        // The bar must get the new list at once, because the assignment above has freed the old
        // one it pointed to. It also has to precede SetButtons, which takes the icons from it.
        m_ctrl.SetImageList(m_images.get());
    }
    return SetButtons(buttons->ids.data(), static_cast<int>(buttons->ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    QToolBar* bar = Bar();
    if (!bar)
        return FALSE;
    // The old buttons go first, along with any text or state set on them.
    bar->clear();
    int image = 0;
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        if (ids[i] == ID_SEPARATOR) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            button.idCommand = static_cast<int>(ids[i]);
            // Separators use up no picture: the IDs 10, ID_SEPARATOR, 20 give images 0 and 1.
            button.iBitmap = image++;
        }
        buttons.push_back(button);
    }
    return m_ctrl.AddButtons(count, buttons.data());
}

// Only the picture size matters; the button size is ignored.
void CToolBar::SetSizes(SIZE, SIZE image)
{
    if (QToolBar* bar = Bar())
        bar->setIconSize(QSize(image.cx, image.cy));
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= bar->actions().size())
        return;
    // The index is a position on the bar with separators counted, unlike the image numbers.
    QAction* action = bar->actions()[index];
    action->setData(id);
    action->setCheckable(style & TBBS_CHECKBOX);
    action->setProperty("afxImage", image);
    CImageList* images = m_ctrl.GetImageList();
    // An image number out of range is stored, but the old icon stays.
    if (images && image >= 0 && image < images->GetImageCount())
        action->setIcon(QIcon(QPixmap::fromImage(images->GetImage(image))));
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    QToolBar* bar = Bar();
    // The outputs are filled first, so a bad index or a missing bar leaves ID 0, a plain button
    // and image -1.
    id = 0;
    style = TBBS_BUTTON;
    image = -1;
    if (!bar || index < 0 || index >= bar->actions().size())
        return;
    QAction* action = bar->actions()[index];
    id = action->isSeparator() ? ID_SEPARATOR : action->data().toUInt();
    style = action->isSeparator() ? TBBS_SEPARATOR : action->isCheckable() ? TBBS_CHECKBOX : TBBS_BUTTON;
    image = action->property("afxImage").isValid() ? action->property("afxImage").toInt() : -1;
}

BOOL CToolBar::SetButtonText(int index, const CString& text)
{
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= bar->actions().size())
        return FALSE;
    bar->actions()[index]->setText(text.toQString());
    return TRUE;
}

CString CToolBar::GetButtonText(int index) const
{
    QToolBar* bar = Bar();
    return bar && index >= 0 && index < bar->actions().size() ? CString(bar->actions()[index]->text()) : CString();
}

UINT CToolBar::GetItemID(int index) const
{
    UINT id = 0, style = 0;
    int image = 0;
    GetButtonInfo(index, id, style, image);
    return id;
}

int CToolBar::CommandToIndex(UINT id) const
{
    // Returns the first position with this ID, or -1. Asking for ID_SEPARATOR finds the first
    // separator.
    for (int index = 0; index < GetCount(); ++index) {
        if (GetItemID(index) == id)
            return index;
    }
    return -1;
}

int CToolBar::GetCount() const
{
    return Bar() ? static_cast<int>(Bar()->actions().size()) : 0;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl()
{
    return m_ctrl;
}

// ---- status bar ----

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    AfxEnsureApplication();
    // Only a frame can hold a status bar, since the bar is the one QMainWindow makes and owns.
    auto* frame = parent ? qobject_cast<QMainWindow*>(parent->m_hWnd) : nullptr;
    if (m_hWnd || !frame)
        return FALSE;
    QStatusBar* bar = frame->statusBar();
    afxwin::SetWidgetClass(bar, "msctls_statusbar32");
    afxwin::SetWidgetId(bar, static_cast<int>(id));
    m_style = style;
    m_barStyle = style;
    BindWidget(bar, false);
    bar->setVisible(style & WS_VISIBLE);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    auto* bar = qobject_cast<QStatusBar*>(m_hWnd);
    if (!bar)
        return FALSE;
    // The old labels are deleted before the pane list is cleared, as the list holds the only
    // pointers to them here. Deleting a label also takes it off the bar.
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const UINT id = ids[i];
        // A separator in first place becomes the message pane, which stretches on the left; the
        // others line up on the right. ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM give a
        // wide pane followed by CAP and NUM.
        const bool message = id == ID_SEPARATOR && m_panes.empty();
        if (id == ID_INDICATOR_CAPS || id == ID_INDICATOR_NUM || id == ID_INDICATOR_SCRL) {
            label->setText(id == ID_INDICATOR_CAPS ? "CAP" : id == ID_INDICATOR_NUM ? "NUM" : "SCRL");
            // Key indicators start dimmed, like a key that is off.
            label->setEnabled(false);
        } else if (id != ID_SEPARATOR) {
            label->setText(AfxLoadString(id).toQString());
        }
        // A message from SetMessageText temporarily covers normal widgets but not permanent ones,
        // so the indicators stay readable beside it.
        if (message)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
        m_panes.push_back({id, message ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL, label});
    }
    return TRUE;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    pane.id = id;
    pane.style = style;
    // The given width is that of the text area; the frame on both sides and 4 pixels of room are
    // added. With a frame width of 1, 50 becomes 56. A stretching pane takes its width from the
    // layout instead.
    if (!(style & SBPS_STRETCH))
        pane.label->setFixedWidth(width + 2 * pane.label->frameWidth() + 4);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    id = style = 0;
    width = 0;
    if (index < 0 || index >= GetCount())
        return;
    const Pane& pane = m_panes[static_cast<size_t>(index)];
    id = pane.id;
    style = pane.style;
    // Reverses the sum in SetPaneInfo, so a label 56 pixels wide with a frame width of 1 reports
    // 50.
    width = pane.label->width() - 2 * pane.label->frameWidth() - 4;
}

BOOL CStatusBar::SetPaneText(int index, const CString& text, BOOL)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_panes[static_cast<size_t>(index)].label->setText(text.toQString());
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? CString(m_panes[static_cast<size_t>(index)].label->text()) : CString();
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int index = 0; index < GetCount(); ++index) {
        if (m_panes[static_cast<size_t>(index)].id == id)
            return index;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_panes.size());
}

// ---- docking bars ----

// The dock goes with the bar, and the windows made in it with the dock.
CSizingControlBar::~CSizingControlBar()
{
    delete m_dock.data();
}

BOOL CSizingControlBar::Create(const CString& title, CWnd* parent, CSize size, BOOL hasGripper, UINT id, DWORD style)
{
    AfxEnsureApplication();
    if (m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    m_dock = new QDockWidget(title.toQString(), parent->m_hWnd);
    // Qt identifies docks by object name when it saves and restores a window layout, so the bars
    // of one frame need different IDs.
    m_dock->setObjectName(QString("bar%1").arg(id));
    // The bar can be moved and floated in either case; the gripper flag only decides whether it
    // has a close button.
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                        (hasGripper ? QDockWidget::DockWidgetClosable : QDockWidget::NoDockWidgetFeatures));
    auto* client = new QWidget;
    client->setMinimumSize(kLeastBarSide, kLeastBarSide);
    m_dock->setWidget(client);
    afxwin::SetWidgetClass(client, "SizingControlBar");
    afxwin::SetWidgetId(client, static_cast<int>(id));
    m_size = size;
    m_style = style;
    m_barStyle = style & CBRS_ALIGN_ANY;
    // The client widget belongs to the dock, which deletes it, so the window object must not claim
    // it as well.
    m_ownsWidget = false;
    // The bound window is the client inside the dock, not the dock itself. Code that places, shows
    // or floats the bar has to use DockWidget.
    BindWidget(client, true);
    m_dock->setVisible(style & WS_VISIBLE);
    return TRUE;
}

void CSizingControlBar::SetMinimumWidth(int width)
{
    // Never goes below kLeastBarSide: asking for 25 gives 40.
    if (m_dock && m_dock->widget())
        m_dock->widget()->setMinimumWidth(std::max(width, kLeastBarSide));
}

QWidget* CSizingControlBar::DockWidget() const
{
    return m_dock;
}

// ---- frames ----

const CRect CFrameWnd::rectDefault(0, 0, 800, 600);

QWidget* CFrameWnd::CreateWidget(QWidget* parent)
{
    auto* frame = new QMainWindow(parent);
    frame->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    // An empty widget holds the centre so that the docks have something to be arranged around.
    frame->setCentralWidget(new QWidget);
    return frame;
}

QMainWindow* CFrameWnd::MainWindow() const
{
    return qobject_cast<QMainWindow*>(m_hWnd);
}

BOOL CFrameWnd::Create(LPCTSTR, const CString& title, DWORD style, const RECT& rect, CWnd* parent, UINT menuId,
                       DWORD exStyle)
{
    // WS_VISIBLE is held back until the menu is in place and the main window is set, so the frame
    // does not appear half built.
    if (!CreateEx(exStyle, title, style & ~WS_VISIBLE, rect, parent, 0))
        return FALSE;
    if (menuId) {
        auto* menu = new CMenu;
        // A menu that cannot be loaded is deleted here, and the frame is still created without it.
        if (menu->LoadMenu(menuId))
            SetMenu(menu);
        else
            delete menu;
    }
    if (!g_mainWnd)
        g_mainWnd = this;
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

// One resource ID serves for both the title string and the menu. Only the first line of the string
// is used: "Editor\nDocument" gives the title "Editor".
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    CString title = AfxLoadString(resourceId);
    const int newline = title.toQString().indexOf('\n');
    if (newline >= 0)
        title = title.toQString().left(newline);
    return Create(nullptr, title, style, rectDefault, parent, resourceId);
}

void CFrameWnd::EnableDocking(DWORD style)
{
    if (QMainWindow* frame = MainWindow())
        frame->setProperty("afxDocking", static_cast<uint>(style));
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT)
{
    QMainWindow* frame = MainWindow();
    if (!frame || !bar || !bar->DockWidget())
        return;
    // The style given to EnableDocking comes first; the bar's creation style is the fallback when
    // that is zero. Either one matters only if dockBarId names no side.
    const Qt::DockWidgetArea area =
        AreaOf(dockBarId, bar->GetDockingStyle() ? bar->GetDockingStyle() : bar->GetBarStyle());
    if (auto* toolbar = qobject_cast<QToolBar*>(bar->DockWidget())) {
        frame->addToolBar(static_cast<Qt::ToolBarArea>(static_cast<int>(area)), toolbar);
        return;
    }
    auto* dock = qobject_cast<QDockWidget*>(bar->DockWidget());
    if (!dock)
        return;
    frame->addDockWidget(area, dock);
    if (auto* sizing = dynamic_cast<CSizingControlBar*>(bar)) {
        // Only the size across the docking edge can be set: a bar of 200 by 100 becomes 200 wide
        // at the left or right and 100 high at the top or bottom.
        const bool sideways = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
        const CSize size = sizing->GetDefaultSize();
        frame->resizeDocks({dock}, {sideways ? size.cx : size.cy}, sideways ? Qt::Horizontal : Qt::Vertical);
    }
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point)
{
    // Only dock widgets can be floated here; for a toolbar or a null bar nothing happens.
    if (auto* dock = bar ? qobject_cast<QDockWidget*>(bar->DockWidget()) : nullptr) {
        // Floating comes first, because the point is a screen position only once the dock is a
        // window of its own.
        dock->setFloating(true);
        dock->move(point.toQPoint());
    }
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (bar && bar->DockWidget())
        bar->DockWidget()->setVisible(show != FALSE);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (QMainWindow* frame = MainWindow())
        frame->updateGeometry();
}

void CFrameWnd::SetMessageText(const CString& text)
{
    // The message has no timeout, so it stays until another replaces or clears it. Asking for the
    // status bar makes one if the frame has none.
    if (QMainWindow* frame = MainWindow())
        frame->statusBar()->showMessage(text.toQString());
}

// The action fires as the operator's click fires it, through its menu bar or toolbar.
BOOL CFrameWnd::ClickCommand(UINT id)
{
    QMainWindow* frame = MainWindow();
    if (!frame)
        return FALSE;
    // Refreshes the enabled states first, so that a command its handler has just disabled is not
    // fired.
    UpdateCommandUI();
    if (QAction* action = FindAction(frame->menuBar()->actions(), id); action && action->isEnabled()) {
        // trigger() flips the mark of a checkable action; the bar's signal raised next is the one
        // InstallMenuBar connects to SendCommand.
        action->trigger();
        emit frame->menuBar()->triggered(action);
        return TRUE;
    }
    for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
        // Toolbars are tried only when the menu has no enabled action for the command. Those
        // hidden explicitly are left out, as the operator could not click them.
        QAction* action = bar->isHidden() ? nullptr : FindAction(bar->actions(), id);
        if (action && action->isEnabled()) {
            action->trigger();
            emit bar->actionTriggered(action);
            return TRUE;
        }
    }
    return FALSE;
}

void CFrameWnd::UpdateCommandUI()
{
    QMainWindow* frame = MainWindow();
    if (!frame)
        return;
    // A command found both in the menu and on a toolbar has two actions, and each gets its own
    // update.
    UpdateActions(this, frame->menuBar()->actions());
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        UpdateActions(this, bar->actions());
}

// Commands go to the active view first, then to the frame.
BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the command ID, the high word the notification code. A view
    // without a window is passed over, and the frame's own handling runs only if the view
    // declines.
    if (m_activeView && m_activeView->m_hWnd && m_activeView->OnCmdMsg(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::PostNcDestroy()
{
    // Losing the main window ends the event loop; other frames go quietly.
    if (g_mainWnd == this) {
        g_mainWnd = nullptr;
        QCoreApplication::quit();
    }
    // The frame deletes itself, so it must have been made with new, and nothing may touch it after
    // this call.
    delete this;
}

// ---- views ----

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CView::Create(const CString& name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CreateEx(0, name, style | WS_CHILD, rect, parent, id))
        return FALSE;
    // The first view made in a frame becomes its active view and so gets the commands; later ones
    // must be activated explicitly.
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent); frame && !frame->GetActiveView())
        frame->SetActiveView(this);
    return TRUE;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Must come before OnDraw, which relies on the mapping mode set here.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::PostNcDestroy()
{
    // The frame has to forget the view before the deletion below, or its OnCommand would call a
    // dead object.
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    delete this;
}

// As a line size, zero tells UpdateBars to leave the scroll bars' steps as they are.
const SIZE sizeDefault{0, 0};

QWidget* CScrollView::CreateWidget(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(new QWidget);
    // As a scrolling view's window, the surface fills the viewport; the total
    // size is the least it has, beyond which the bars scroll.
    area->setWidgetResizable(true);
    // Each scroll movement repaints the whole surface, not just the strip that comes into view.
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, area,
                     [area] { area->widget()->update(); });
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, [area] { area->widget()->update(); });
    return area;
}

// The drawing surface is the scrolled widget, at least as large as the total size.
QWidget* CScrollView::ClientWidget() const
{
    // Painting and sizing need the inner widget, since m_hWnd is the scroll area around it. If the
    // window is no scroll area, it is its own surface.
    auto* area = qobject_cast<QScrollArea*>(m_hWnd);
    return area ? area->widget() : m_hWnd;
}

// The total is in logical units of the mapping mode; UpdateBars turns it into pixels, so the mode
// has to be stored before that call.
void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    m_mapMode = mapMode;
    m_total = CSize(total);
    m_page = CSize(page);
    m_line = CSize(line);
    UpdateBars();
}

void CScrollView::UpdateBars()
{
    auto* area = qobject_cast<QScrollArea*>(m_hWnd);
    if (!area)
        return;
    CClientDC dc(this);
    dc.SetMapMode(m_mapMode);
    CPoint extent(m_total.cx, m_total.cy);
    dc.LPtoDP(&extent);
    // Mapping modes whose y axis points up give a negative height in device units, hence the
    // absolute values.
    area->widget()->setMinimumSize(std::abs(extent.x), std::abs(extent.y));
    if (m_line.cx > 0)
        area->horizontalScrollBar()->setSingleStep(m_line.cx);
    if (m_line.cy > 0)
        area->verticalScrollBar()->setSingleStep(m_line.cy);
}

CPoint CScrollView::GetScrollPosition() const
{
    auto* area = qobject_cast<QScrollArea*>(m_hWnd);
    // The position is in pixels, whatever the mapping mode, and 0, 0 when there is no scroll area.
    return area ? CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) : CPoint();
}

void CScrollView::ScrollToPosition(POINT position)
{
    if (auto* area = qobject_cast<QScrollArea*>(m_hWnd)) {
        // The scroll bars clamp the values to their range, so a position past the end stops at the
        // end.
        area->horizontalScrollBar()->setValue(position.x);
        area->verticalScrollBar()->setValue(position.y);
    }
}

// The scrolled widget moves under the viewport, so drawing needs only the mapping mode.
void CScrollView::OnPrepareDC(CDC* dc)
{
    dc->SetMapMode(m_mapMode);
}

// ---- the main window ----

CWnd* AfxGetMainWnd()
{
    return g_mainWnd;
}
void AfxSetMainWnd(CWnd* wnd)
{
    // Once a window is set here, frames created later do not take its place; nullptr lets the next
    // frame do so.
    g_mainWnd = wnd;
}

/*
 * Runs the program's menus on Qt: a menu is a QMenu, an entry is a QAction, and the command id
 * travels in the action's data. Menus are built from templates or entry by entry, both through one
 * routine that makes the action. Later calls find an entry again by position or command id and
 * read or change the action itself, so no second record of its state is kept here. Showing a popup
 * yields the picked id, which is either returned or sent to the owner window as WM_COMMAND.
 */
#include "platform/afx/win/Menu.h"

#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

#include <QAction>
#include <QMenu>

#include <map>
#include <memory>

namespace {

// Holds the CMenu objects that FromHandle makes, one per QMenu, so repeated calls for the same
// menu give the same pointer.
std::map<QMenu*, std::unique_ptr<CMenu>>& Wrappers()
{
    static std::map<QMenu*, std::unique_ptr<CMenu>> wrappers;
    return wrappers;
}

// By position, only this menu's own entries count, separators and submenus included; a position of
// -1 becomes a huge UINT and gives nullptr. By command, the search goes depth first through the
// submenus and the first match wins.
QAction* ActionAt(QMenu* menu, UINT item, UINT flags)
{
    if (!menu)
        return nullptr;
    const auto actions = menu->actions();
    if (flags & MF_BYPOSITION)
        return item < static_cast<UINT>(actions.size()) ? actions[static_cast<qsizetype>(item)] : nullptr;
    for (QAction* action : actions) {
        // A separator carries no data and would read as command 0, so it is excluded, as are
        // submenu entries.
        if (!action->menu() && !action->isSeparator() && action->data().toUInt() == item)
            return action;
        if (action->menu()) {
            if (QAction* found = ActionAt(action->menu(), item, flags))
                return found;
        }
    }
    return nullptr;
}

QAction* MakeAction(QMenu* menu, UINT flags, UINT_PTR item, const CString& text)
{
    QAction* action = nullptr;
    if (flags & MF_SEPARATOR) {
        action = new QAction(menu);
        action->setSeparator(true);
    } else if (flags & MF_POPUP) {
        // With MF_POPUP the item is a QMenu pointer, not an id. Using the popup's own action lets
        // action->menu() lead back to the submenu.
        auto* popup = reinterpret_cast<QMenu*>(item);
        popup->setTitle(text.toQString());
        action = popup->menuAction();
    } else {
        action = new QAction(text.toQString(), menu);
        action->setData(static_cast<uint>(item));
        // The toolkit flips a checkable item as it is clicked; here the check mark is
        // the program's (CheckMenuItem), and the command's handler reads it unchanged.
        QObject::connect(action, &QAction::triggered, action, [action](bool checked) {
            if (action->isCheckable())
                action->setChecked(!checked);
        });
    }
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

// Recurses for submenus; each one is a child of the menu above it, so deleting the top menu
// deletes the whole tree.
void Build(QMenu* menu, const std::vector<MenuItemTemplate>& items)
{
    for (const MenuItemTemplate& item : items) {
        if (item.popup) {
            auto* popup = new QMenu(item.text, menu);
            Build(popup, item.items);
            menu->addMenu(popup);
            continue;
        }
        UINT flags = item.separator ? MF_SEPARATOR : MF_STRING;
        flags |= item.grayed ? MF_GRAYED : 0;
        flags |= item.checked ? MF_CHECKED : 0;
        menu->addAction(MakeAction(menu, flags, item.id, CString(item.text)));
    }
}

// Every command of the menu and its submenus, in order, for the test seam's record.
void Collect(QMenu* menu, UiSeam::PopupMenuShown& shown)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            Collect(action->menu(), shown);
        else if (!action->isSeparator()) {
            // The three lists grow together: the same index describes the same command in each.
            shown.commandIds.push_back(action->data().toUInt());
            shown.texts.push_back(CString(action->text()));
            shown.grayed.push_back(!action->isEnabled());
        }
    }
}

}  // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    auto& wrappers = Wrappers();
    auto it = wrappers.find(menu);
    if (it == wrappers.end()) {
        auto wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
        // The wrapper must go when Qt destroys the menu. Its handle is cleared before the erase
        // because ~CMenu calls DestroyMenu, which must not touch a menu already being destroyed.
        QObject::connect(menu, &QObject::destroyed, [menu] {
            auto& map = Wrappers();
            if (auto found = map.find(menu); found != map.end()) {
                found->second->m_hMenu = nullptr;
                map.erase(found);
            }
        });
        it = wrappers.emplace(menu, std::move(wrapper)).first;
    }
    return it->second.get();
}

// Takes ownership: from here DestroyMenu or the destructor deletes the menu, unless it has a
// parent. Refused while another menu is held.
BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    m_owns = true;
    return TRUE;
}

// Gives up ownership without deleting; a menu without a parent is then the caller's to delete.
HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    m_owns = false;
    return menu;
}

BOOL CMenu::CreateMenu()
{
    return CreatePopupMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    // Qt needs its application object before any widget, and QMenu is one.
    AfxEnsureApplication();
    if (m_hMenu)
        return FALSE;
    m_hMenu = new QMenu;
    m_owns = true;
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT id)
{
    // The template is looked up first, so an unknown id leaves this object without a new, empty
    // menu.
    const auto* items = AfxLoadMenuTemplate(id);
    if (!items || !CreateMenu())
        return FALSE;
    Build(m_hMenu, *items);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    // A menu with a parent, such as a popup added through AppendMenu, is deleted by that parent;
    // deleting it here as well would pull it out of the menu showing it.
    if (m_owns && m_hMenu && !m_hMenu->parent())
        delete m_hMenu;
    m_hMenu = nullptr;
    m_owns = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR item, const CString& text)
{
    if (!m_hMenu)
        return FALSE;
    // Hands the popup to this menu. The window type is given again because setParent would
    // otherwise reset it and make the popup an embedded child widget.
    if (flags & MF_POPUP)
        reinterpret_cast<QMenu*>(item)->setParent(m_hMenu, Qt::Popup);
    m_hMenu->addAction(MakeAction(m_hMenu, flags, item, text));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR item, const CString& text)
{
    if (!m_hMenu)
        return FALSE;
    // When nothing is found, before is null and insertAction appends: in a menu of 3 entries,
    // position 3 or -1 adds at the end.
    QAction* before = ActionAt(m_hMenu, position, flags);
    if (flags & MF_POPUP)
        reinterpret_cast<QMenu*>(item)->setParent(m_hMenu, Qt::Popup);
    m_hMenu->insertAction(before, MakeAction(m_hMenu, flags & ~MF_BYPOSITION, item, text));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    QAction* action = ActionAt(m_hMenu, position, flags);
    if (!action)
        return FALSE;
    // A command found by id may sit in a submenu, so it has to be removed from the menu that is
    // its parent, not from m_hMenu.
    QObject* owner = action->parent();
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    (owner ? static_cast<QWidget*>(owner) : m_hMenu)->removeAction(action);
    return TRUE;
}

// The result belongs to the wrapper map: callers must not delete it, and it lasts only as long as
// the submenu.
CMenu* CMenu::GetSubMenu(int position) const
{
    QAction* action = ActionAt(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
    return action && action->menu() ? FromHandle(action->menu()) : nullptr;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? static_cast<int>(m_hMenu->actions().size()) : -1;
}

// Gives 0 for a separator or a position out of range, and -1 as a UINT for a submenu.
UINT CMenu::GetMenuItemID(int position) const
{
    QAction* action = ActionAt(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!action)
        return 0;
    if (action->menu())
        return static_cast<UINT>(-1);
    return action->isSeparator() ? 0 : action->data().toUInt();
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    QAction* action = ActionAt(m_hMenu, item, flags);
    text = action ? CString(action->text()) : CString();
    return text.GetLength();
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, const CString& text)
{
    QAction* action = ActionAt(m_hMenu, position, flags);
    if (!action)
        return FALSE;
    action->setText(text.toQString());
    if (!(flags & MF_POPUP))
        action->setData(static_cast<uint>(id));
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return TRUE;
}

// The flags both choose how the item is looked up and give its new state. Returns the previous
// state, or -1 as a UINT when there is no such item.
UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    QAction* action = ActionAt(m_hMenu, item, flags);
    if (!action)
        return static_cast<UINT>(-1);
    const UINT old = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    QAction* action = ActionAt(m_hMenu, item, flags);
    if (!action)
        return static_cast<UINT>(-1);
    const UINT old = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    // Qt ignores setChecked on an action that is not checkable, so this has to come first.
    action->setCheckable(true);
    action->setChecked(flags & MF_CHECKED);
    return old;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    QAction* action = ActionAt(m_hMenu, item, flags);
    // The not-found value has every bit set, so compare with it before testing single flags.
    if (!action)
        return static_cast<UINT>(-1);
    return (action->isEnabled() ? 0 : MF_GRAYED) | (action->isChecked() ? MF_CHECKED : 0) |
           (action->isSeparator() ? MF_SEPARATOR : 0);
}

// With TPM_RETURNCMD a pick of command 101 returns 101 and sends nothing; otherwise the owner gets
// WM_COMMAND with 101 and the result is TRUE, even when nothing was picked.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    if (!m_hMenu)
        return FALSE;
    UINT picked = 0;
    // Under the test seam the answer comes from the test, since exec would block waiting for a
    // user. Either way 0 means no choice.
    if (UiSeam* seam = UiSeam::Current()) {
        UiSeam::PopupMenuShown shown;
        Collect(m_hMenu, shown);
        picked = seam->TakePopupMenuAnswer(shown);
    } else {
        QAction* action = m_hMenu->exec(QPoint(x, y));
        picked = action && !action->menu() ? action->data().toUInt() : 0;
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(picked);
    if (picked && owner && !(flags & TPM_NONOTIFY))
        owner->SendMessage(WM_COMMAND, picked);
    return TRUE;
}

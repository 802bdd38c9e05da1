/*
 * Takes a command id through the menu's receiver to its target. Without a receiver the toolbar
 * owners and then the frame get it; with one, the right on the class is checked first, and the
 * command goes to the first matching view or, failing that, to a dialog of the named library. The
 * views belong to the caller, so Forget must come before they are destroyed if commands can still
 * arrive.
 */
#include "shell/CommandRouter.h"

#include "platform/afx/win/MessageBox.h"
#include "shell/CommandRight.h"
#include "shell/Receiver.h"
#include "viewkit/CMenuMng.h"
#include "viewkit/IMyDialog.h"
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/MyViewInfo.h"

#include <memory>

CCommandRouter::CCommandRouter(ICommandFrame& frame) : m_frame(frame) {}

void CCommandRouter::Forget()
{
    // Only the lists are emptied: no library is freed here, and the menu manager stays set.
    m_views.clear();
    m_modules.clear();
}

void CCommandRouter::Route(WPARAM wParam)
{
    const UINT id = static_cast<UINT>(wParam);
    const CString receiver = m_menus ? m_menus->GetReceiver(static_cast<int>(id)) : CString();
    if (receiver.IsEmpty()) {
        SendToToolBarOwners(id);
        m_frame.RouteAsUsual(id);
        return;
    }

    const tagReceiver target = ParseReceiver(receiver);
    if (!HaveCommandRight(target.className)) {
        MessageBox(nullptr, "对不起，您的权限不足，不能执行此操作。", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }

    tagMyViewInfo* view = FindView(target.module, target.className);
    if (!view) {
        // Until the view that ends the program exists, exit the ordinary way.
        if (id == ID_APP_EXIT)
            m_frame.RouteAsUsual(id);
        else
            RunDialog(id, target.module, target.className);
        return;
    }
    // The toolbar is switched before the view hears of the command, and the check mark follows the
    // visibility that the frame reports.
    if (target.toolbarToggle)
        m_frame.CheckMenuCommand(id, m_frame.ToggleViewToolBars(view->ctrlname));
    view->pViewCtrl->SendMessageA(id, nullptr);
    if (id == ID_APP_EXIT)
        m_frame.ExitThroughView();
}

void CCommandRouter::SendToToolBarOwners(UINT id)
{
    for (tagMyViewInfo* view : m_views) {
        tagToolBarInfo* toolBar = view->pViewCtrl->GetToolBarInfo();
        if (!toolBar)
            continue;
        // The search goes on after a hit, so a view with two buttons of the same id gets the
        // command twice.
        for (POSITION at = toolBar->items.GetHeadPosition(); at;) {
            const auto* item = static_cast<const tagToolBarItem*>(toolBar->items.GetNext(at));
            if (item->id == id)
                view->pViewCtrl->SendMessageA(id, nullptr);
        }
    }
}

tagMyViewInfo* CCommandRouter::FindView(const CString& module, const CString& className) const
{
    for (tagMyViewInfo* view : m_views) {
        if (view->hmodule == module && view->ctrlname == className)
            return view;
    }
    return nullptr;
}

void CCommandRouter::RunDialog(UINT id, const CString& module, const CString& className)
{
    const HMODULE library = ModuleOf(module);
    const auto create = reinterpret_cast<CreateMyDialogProc>(GetProcAddress(library, "CreateMyDialog"));
    if (!create)
        return;
    std::unique_ptr<IMyDialog> dialog(create(className));
    if (!dialog)
        return;
    // The dialog learns the command id before it is shown, and is deleted when this method
    // returns.
    dialog->SendMessageA(id, nullptr);
    dialog->ShowDialog();
}

HMODULE CCommandRouter::ModuleOf(const CString& module)
{
    for (const tagModule& loaded : m_modules) {
        if (loaded.fileName == module)
            return loaded.handle;
    }
    const HMODULE handle = LoadLibrary(module);
    // A failed load is not remembered, so the next command for that library tries again.
    if (handle)
        m_modules.push_back({module, handle});
    return handle;
}

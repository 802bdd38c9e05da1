/*
 * Keeps one replaceable message-box callback for the program and passes each message to it.
 */
#include "launcher/OperationMessage.h"

#include <iostream>

namespace {

OperationMessageBox& InstalledBox()
{
    // Made at first use, so an early caller finds it constructed.
    static OperationMessageBox box;
    return box;
}

} // namespace

void SetOperationMessageBox(OperationMessageBox box)
{
    InstalledBox() = std::move(box);
}

bool ShowOperationMessage(const CString& text, const CString& caption, OperationMessageKind kind)
{
    if (InstalledBox())
        return InstalledBox()(text, caption, kind);
    std::cerr << caption << ": " << text << '\n';
    return false;
}

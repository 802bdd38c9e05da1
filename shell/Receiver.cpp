/*
 * Splits a receiver into its parts: "@TEstateCore/CFakeView||x" gives "EstateCore.dll",
 * "CFakeView" and the toggle. Cutting at "||" first keeps a "/" in the ignored text from splitting
 * anything.
 */
#include "shell/Receiver.h"

tagReceiver ParseReceiver(CString receiver)
{
    const int ignored = receiver.Find("||");
    if (ignored >= 0)
        receiver = receiver.Left(ignored);

    tagReceiver parsed;
    const int slash = receiver.Find('/');
    parsed.module = slash >= 0 ? receiver.Left(slash) : receiver;
    parsed.className = slash >= 0 ? receiver.Mid(slash + 1) : CString();
    if (parsed.module.Find("@T") >= 0) {
        parsed.module = parsed.module.Mid(2);
        parsed.toolbarToggle = TRUE;
    }
    parsed.module += ".dll";
    return parsed;
}

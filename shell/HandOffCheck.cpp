/*
 * Reads and removes the launcher's hand-off file, then compares its text with the expected line.
 * Only the end is trimmed, so leading white space makes it invalid.
 */
#include "shell/HandOffCheck.h"

#include "basekit/CFileHelper.h"
#include "launcher/LaunchToken.h"
#include "platform/afx/CFile.h"

#include <QFile>

CString TakeHandOffText()
{
    const CString text = CFileHelper::ReadString(kHandOffFile);
    QFile::remove(QString::fromStdString(ToNativePath(kHandOffFile)));
    return text;
}

CString ExpectedHandOffLine()
{
    return CString(kHandOffPrefix) + CString(kLaunchToken);
}

BOOL IsHandOffValid(CString text)
{
    text.TrimRight();
    return text == ExpectedHandOffLine() ? TRUE : FALSE;
}

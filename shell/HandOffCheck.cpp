#include "shell/HandOffCheck.h"

#include "basekit/CFileHelper.h"
#include "launcher/HandOff.h"
#include "platform/afx/CFile.h"

#include <QFile>

CString TakeHandOffText()
{
    const CString text = CFileHelper::ReadString(kHandOffFileName);
    QFile::remove(QString::fromStdString(ToNativePath(kHandOffFileName)));
    return text;
}

BOOL IsHandOffValid(CString text)
{
    text.TrimRight();
    return text == HandOffLine() ? TRUE : FALSE;
}

/*
 * Id128 writes the UUID without braces or hyphens, leaving its digits.
 */
#include "platform/rowgate/CMyHelper.h"

#include <QUuid>

CString CMyHelper::CreateGUID()
{
    return CString(QUuid::createUuid().toString(QUuid::Id128).toUpper());
}

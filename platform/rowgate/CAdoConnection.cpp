/*
 * Holds one shared session: Close and Release each drop this reference, and IsOpen tells whether
 * one is held.
 */
#include "platform/rowgate/CAdoConnection.h"

#include "platform/rowgate/Session.h"

CAdoConnection::CAdoConnection() = default;
CAdoConnection::~CAdoConnection() = default;

BOOL CAdoConnection::IsOpen() const
{
    return m_session ? TRUE : FALSE;
}

void CAdoConnection::Close()
{
    m_session.reset();
}

void CAdoConnection::Release()
{
    m_session.reset();
}

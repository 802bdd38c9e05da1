#pragma once

#include "platform/afx/AfxTypes.h"

#include <memory>
#include <mutex>
#include <string>

namespace rowgate {
class Session;
}

class CAdoConnection;

namespace rowgate {
// The connection's session; the default connection's when connection is
// null; null when that connection is not open.
std::shared_ptr<Session> SessionFor(CAdoConnection* connection);
// Keeps the outcome of the connection's last call: its error, "" for success.
void RecordResult(CAdoConnection* connection, const std::string& error);
}  // namespace rowgate

// A connection of its own to an account set, opened by CAdoUtil::Connect.
class CAdoConnection {
public:
    CAdoConnection();
    ~CAdoConnection();
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    BOOL IsOpen() const;
    void Close();
    void Release();

private:
    friend class CAdoUtil;
    friend std::shared_ptr<rowgate::Session> rowgate::SessionFor(CAdoConnection* connection);
    friend void rowgate::RecordResult(CAdoConnection* connection, const std::string& error);

    std::shared_ptr<rowgate::Session> m_session;
    std::mutex m_errorMutex;
    std::string m_lastError;
};

#pragma once
// The upload service around the engine: start-up, the head-office settings,
// the three connections with their retries and back-off, and the loop of
// passes. The head-office connection takes the engine's head-office writes
// unless the account set and the head office are both on the embedded
// engine. Every pause goes through the pause given, so that a test runs the
// service's hours in milliseconds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoConnection.h"
#include "uploader/CUploadEngine.h"
#include "uploader/UploadSettings.h"

#include <functional>
#include <memory>

using UploadPause = std::function<void(long long milliseconds)>;

class CUploadService {
public:
    explicit CUploadService(UploadPause pause);

    // From the first pause to the open work connection. FALSE, right after the
    // account set was reached, when its switch isupdate is not "TRUE".
    BOOL StartUp();
    // Passes of the loop, each with its pause.
    void RunPasses(int count);

    // Each retries until it succeeds.
    void ConnectDatabase();
    void ConnectRemoteDatabase(const CString& connectionText, CAdoConnection& connection);
    void ConnectSecondDatabase(CAdoConnection& connection);

    // The pause after the n-th failed attempt of one connection routine.
    static long long BackOffMilliseconds(int failures);

    const UploadSettings& Settings() const { return m_settings; }
    CUploadEngine& Engine() { return *m_engine; }
    CAdoConnection& WorkConnection() { return m_work; }

private:
    void CleanUpdateFolder();
    void KeepHeadOfficeConnected();

    UploadPause m_pause;
    UploadSettings m_settings;
    std::unique_ptr<CUploadEngine> m_engine;
    CAdoConnection m_remote;
    CAdoConnection m_work;
    // Whether the head-office writes run on m_remote rather than through m_work.
    bool m_ownHeadOffice = false;
    int m_passes = 0;
};

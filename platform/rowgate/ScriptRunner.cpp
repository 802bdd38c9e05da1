#include "platform/rowgate/ScriptRunner.h"

#include "platform/rowgate/Session.h"

#include <iostream>

BOOL RunScript(const CString& script, CAdoConnection* connection, CString* error)
{
    std::string failure;
    try {
        std::shared_ptr<rowgate::Session> session = rowgate::SessionFor(connection);
        if (!session)
            throw rowgate::SqlError("the connection is not open");
        std::vector<std::string> batches = rowgate::SplitScript(script.toStdString());
        for (size_t i = 0; i < batches.size(); ++i) {
            try {
                session->runBatch(batches[i]);
            } catch (const std::exception& e) {
                throw rowgate::SqlError("batch " + std::to_string(i + 1) + ": " + e.what());
            }
        }
        return TRUE;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::cerr << "RowGate: script failed: " << failure << std::endl;
    if (error)
        *error = CString(failure);
    return FALSE;
}

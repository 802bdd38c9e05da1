/*
 * Runs a script's batches in order on the connection's session and turns every exception into
 * FALSE with a message. The first failure ends the loop, and nothing here undoes the batches that
 * ran before it.
 */
#include "platform/rowgate/ScriptRunner.h"

#include "platform/rowgate/Session.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>
#include <iostream>

namespace {

// The first line of a batch, to show which one failed; its literal values stay out of the log.
std::string firstLine(const std::string& batch)
{
    // Leading blank lines are skipped, or the label of such a batch would be empty.
    const size_t begin = size_t(std::find_if_not(batch.begin(), batch.end(), rowgate::IsBlank) - batch.begin());
    if (begin == batch.size())
        return {};
    size_t end = batch.find_first_of("\r\n", begin);
    // At most 80 bytes: a line from 2 to 200 is cut at min(200, 82), which leaves 80.
    return batch.substr(begin, std::min<size_t>(end == std::string::npos ? batch.size() : end, begin + 80) - begin);
}

}  // namespace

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
                // Rethrown with the batch's number counted from 1, so that the outer handler
                // reports it like any other failure.
                throw rowgate::SqlError("batch " + std::to_string(i + 1) + " (" +
                                        firstLine(rowgate::WithoutLiterals(batches[i])) + "): " + e.what());
            }
        }
        return TRUE;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "the script could not be run";
    }
    // Logged even when the caller passes no error; on success error is left untouched.
    std::cerr << "RowGate: script failed: " << failure << std::endl;
    if (error)
        *error = CString(failure);
    return FALSE;
}

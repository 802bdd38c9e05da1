#pragma once

#include "platform/rowgate/ResultSet.h"
#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/TranslationCache.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rowgate {

struct ProcedureStep;

// One connection as the programs use it: batches in their dialect run all
// or nothing, CREATE PROCEDURE batches are stored (DROP PROCEDURE removes
// one), exec runs a procedure, and a batch beginning with IF runs as a
// procedure body does.
class Session {
public:
    explicit Session(std::unique_ptr<SqlConnection> connection);

    // The rows of the batch's last select or exec (no columns when it has
    // none). Throws on any failure, after undoing the whole batch.
    ResultSet runBatch(std::string_view batch);

private:
    using Rows = std::optional<ResultSet>;

    void runStatements(const BatchTranslation& batch, int depth, Rows& rows);
    ResultSet runProcedure(const SqlStatement& call, int depth);
    void runStep(const ProcedureStep& step, int depth, Rows& rows);
    bool conditionHolds(const std::string& condition);
    std::set<std::string> tempTables();
    void rollback();

    std::mutex mutex_;
    std::unique_ptr<SqlConnection> connection_;
};

// Opens the account set a connection text names. Throws SqlError.
std::shared_ptr<Session> OpenSession(std::string_view connectionText);

}  // namespace rowgate

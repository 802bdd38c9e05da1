#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include "platform/rowgate/ResultSet.h"
#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/TranslationCache.h"

#include <cstdint>
#include <map>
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
// procedure body does. Tables of another database named through
// OPENDATASOURCE are reached by attaching its file (RemoteSource.h).
class Session {
public:
    explicit Session(std::unique_ptr<SqlConnection> connection);

    // The rows of the batch's last select or exec (no columns when it has
    // none), with the rows its statements changed added up in `changed`
    // (those of the procedures it runs included). Throws on any failure, after undoing the whole batch. Inside an
    // open transaction a batch of several statements is a savepoint of it (a
    // single statement is whole by itself), its failure fails the
    // transaction, and once it failed no batch runs.
    ResultSet runBatch(std::string_view batch);
    // Runs the batch as runBatch does, giving the rows of its last select or
    // exec to reader (as the engine reads them when that is the batch's last
    // statement, or a procedure's last one); the rows its statements changed.
    int64_t readBatch(std::string_view batch, RowReader& reader);

    // A transaction over several batches; opening one while one is open
    // joins it. Opening never throws: a failed BEGIN fails the transaction.
    void openTransaction();
    // Ends one level. The outermost commits when commit is true and nothing
    // failed, and rolls back otherwise; an inner level left without commit
    // fails the whole. The first failure's text, "" when none.
    std::string closeTransaction(bool commit);
    // The first failure's text of the open transaction, "" when none.
    std::string transactionFailure();
    // Gives back the memory of the engine's cached pages that are unchanged.
    void releaseMemory();
    // Caps the engine's page cache; 0 gives it its usual size.
    void limitCache(int kibibytes);

private:
    using Rows = std::optional<ResultSet>;
    struct BatchPlan;
    struct Transaction {
        int depth = 0;
        std::string failure;  // the first one; "" while none
    };

    BatchPlan planBatch(std::string_view batch);
    void execute(const BatchPlan& plan, RowReader& reader);
    int64_t readInTransaction(std::string_view batch, RowReader& reader);
    void fail(const std::string& error);

    bool runStatements(const BatchTranslation& batch, int depth, Rows& rows, RowReader* reader = nullptr);
    ResultSet runProcedure(const SqlStatement& call, int depth);
    void readProcedure(const SqlStatement& call, int depth, RowReader& reader);
    void readBody(const ProcedureStep& body, int depth, RowReader& reader);
    void runStep(const ProcedureStep& step, int depth, Rows& rows);
    bool conditionHolds(const std::string& condition);
    std::set<std::string> tempTables();
    void rollback();
    // The batch with its remote tables named through attached databases.
    std::string withRemoteTables(std::string_view batch);
    std::string attach(const std::string& file);

    std::mutex mutex_;
    std::unique_ptr<SqlConnection> connection_;
    Transaction transaction_;
    int64_t changed_ = 0;                          // by the statements of the running batch
    std::map<std::string, std::string> attached_;  // database file -> alias
};

// Opens the account set a connection text names. Throws SqlError.
std::shared_ptr<Session> OpenSession(std::string_view connectionText);

}  // namespace rowgate

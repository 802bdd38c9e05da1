/*
 * Runs batches of the business dialect on one connection so that each takes effect whole or not at
 * all. A batch enters through readBatch, which takes the mutex, resolves remote tables, plans the
 * batch and executes it between BEGIN and COMMIT where it needs them, or goes to readInTransaction
 * when openTransaction has begun a longer transaction. Statements, procedure calls and
 * control-flow bodies call one another recursively, hand their rows to one reader and add their
 * counts to changed_. The private helpers take no lock themselves and expect the caller to hold
 * the mutex.
 */
#include "platform/rowgate/Session.h"

#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/ProcedureBody.h"
#include "platform/rowgate/RemoteSource.h"
#include "platform/rowgate/ServerDriver.h"
#include "platform/rowgate/SqlTokenizer.h"
#include "platform/rowgate/StoredProcedure.h"

#include <algorithm>
#include <utility>

namespace rowgate {

namespace {

// A batch's own calls run at depth 0 and a body's calls one deeper, so a chain of 16 procedures
// runs and the seventeenth throws. This stops a procedure that calls itself without end.
constexpr int kMaxProcedureNesting = 16;

// A call counts as a write although it is marked as returning rows: what its body does is not
// known until it is loaded.
bool writes(const std::vector<SqlStatement>& statements)
{
    return std::any_of(statements.begin(), statements.end(),
                       [](const SqlStatement& s) { return !s.returnsRows || !s.procedure.empty(); });
}

}  // namespace

Session::Session(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

// Decided before the batch's BEGIN or savepoint, because it determines which of them is needed.
// The plan views the batch's text, which must outlive it.
struct Session::BatchPlan {
    std::string_view batch;
    bool createsProcedure = false;
    bool runsAsBody = false;
    // Null when the batch creates a procedure or runs as a body; those paths parse the text
    // themselves.
    std::shared_ptr<const BatchTranslation> statements;
    bool write = false;
    bool transaction = false;

    // One statement that runs no stored procedure.
    bool singleStatement() const
    {
        // The two flags are tested first because statements is null when either is set.
        return !createsProcedure && !runsAsBody && statements->statements->size() == 1 &&
               statements->statements->front().procedure.empty();
    }
};

Session::BatchPlan Session::planBatch(std::string_view batch)
{
    // The server's texts cannot hold the character, and handed over as C
    // strings its values would end there: refused on both engines alike.
    if (batch.find('\0') != std::string_view::npos)
        throw SqlError("the statement holds a NUL character, which no text value keeps");
    BatchPlan plan;
    plan.batch = batch;
    const bool closerLook = MayDefineOrBranch(batch);
    plan.createsProcedure = closerLook && IsCreateProcedure(batch);
    plan.runsAsBody = closerLook && !plan.createsProcedure && (IsControlFlowBatch(batch) || IsDropProcedure(batch));
    if (!plan.createsProcedure && !plan.runsAsBody)
        plan.statements = TranslateCached(batch);
    // Without a translation the effect is unknown beforehand, so the batch is treated as writing.
    plan.write = !plan.statements || writes(*plan.statements->statements);
    // Several selects get a transaction as well, so that they read within one; a lone select needs
    // none.
    plan.transaction = plan.write || plan.statements->statements->size() > 1;
    return plan;
}

void Session::execute(const BatchPlan& plan, RowReader& reader)
{
    if (plan.createsProcedure) {
        SaveProcedure(*connection_, plan.batch);
        GiveRows(ResultSet(), reader);
    } else if (plan.runsAsBody) {
        readBody(ParseProcedureBody(plan.batch), 0, reader);
    } else {
        Rows rows;
        // True means the last statement's rows have already gone to the reader; giving rows again
        // would deliver a second result.
        if (!runStatements(*plan.statements, 0, rows, &reader))
            GiveRows(rows ? *rows : ResultSet(), reader);
    }
}

ResultSet Session::runBatch(std::string_view batch)
{
    return CollectRows([&](RowReader& reader) { return readBatch(batch, reader); });
}

int64_t Session::readBatch(std::string_view text, RowReader& reader)
{
    std::lock_guard lock(mutex_);
    if (transaction_.depth > 0)
        return readInTransaction(text, reader);
    // With depth 0 an open engine transaction is a leftover of an earlier batch. It would make the
    // BEGIN below fail and keep attach from working.
    if (connection_->inTransaction())
        rollback();
    changed_ = 0;
    // Done before BEGIN, since attach refuses to work inside a transaction. An empty answer means
    // the text stands as it is.
    const std::string resolved = withRemoteTables(text);
    const std::string_view batch = resolved.empty() ? text : std::string_view(resolved);
    BatchPlan plan = planBatch(batch);
    try {
        // BEGIN IMMEDIATE takes the write lock at once, so a batch that reads first and writes
        // later cannot lose the lock to another writer in between.
        if (plan.transaction)
            connection_->run(plan.write ? "BEGIN IMMEDIATE" : "BEGIN");
        execute(plan, reader);
        if (plan.transaction)
            connection_->run("COMMIT");
    } catch (...) {
        // Reached as well when COMMIT fails or the reader throws. rollback swallows its own
        // SqlError, so the first error reaches the caller.
        rollback();
        throw;
    }
    return changed_;
}

int64_t Session::readInTransaction(std::string_view text, RowReader& reader)
{
    if (!transaction_.failure.empty())
        throw SqlError("not run: an earlier statement of the transaction failed");
    changed_ = 0;
    bool savepoint = false;
    try {
        // Inside the try, so that a failed translation or attach also fails the open transaction.
        const std::string resolved = withRemoteTables(text);
        BatchPlan plan = planBatch(resolved.empty() ? text : std::string_view(resolved));
        // A single statement is all or nothing by itself; on a server each
        // savepoint costs a round trip.
        savepoint = !plan.singleStatement();
        if (savepoint)
            connection_->run("SAVEPOINT batch");
        execute(plan, reader);
        if (savepoint)
            connection_->run("RELEASE batch");
    } catch (const std::exception& e) {
        // An empty text would read as "no failure", hence the stand-by words.
        fail(*e.what() ? e.what() : "database error");
        if (savepoint && connection_->inTransaction()) {
            try {
                // ROLLBACK TO undoes the work but keeps the savepoint; RELEASE then removes it.
                connection_->run("ROLLBACK TO batch");
                connection_->run("RELEASE batch");
            } catch (const SqlError&) {
                // The transaction fails as a whole anyway.
            }
        }
        throw;
    }
    return changed_;
}

void Session::openTransaction()
{
    std::lock_guard lock(mutex_);
    // The level counts even when BEGIN fails below, so each open needs its closeTransaction.
    if (transaction_.depth++ > 0)
        return;
    transaction_.failure.clear();
    rollback();
    try {
        connection_->run("BEGIN IMMEDIATE");
    } catch (const std::exception& e) {
        fail(std::string("cannot begin the transaction: ") + e.what());
    }
}

std::string Session::closeTransaction(bool commit)
{
    std::lock_guard lock(mutex_);
    if (transaction_.depth == 0)
        return {};
    if (--transaction_.depth > 0) {
        // Example: at depth 2 an inner close without commit records a failure and leaves depth 1;
        // the outer close with commit then finds the failure, rolls back and returns its text.
        if (!commit)
            fail("an inner part of the transaction was left without commit");
        return transaction_.failure;
    }
    if (commit && transaction_.failure.empty()) {
        try {
            connection_->run("COMMIT");
        } catch (const std::exception& e) {
            fail(std::string("commit failed: ") + e.what());
        }
    }
    // After a successful COMMIT no transaction is open and this does nothing; in the other cases
    // it undoes the work.
    rollback();
    return std::exchange(transaction_.failure, std::string());
}

std::string Session::transactionFailure()
{
    std::lock_guard lock(mutex_);
    return transaction_.failure;
}

void Session::fail(const std::string& error)
{
    if (transaction_.failure.empty())
        transaction_.failure = error;
}

// The rows of the last select or exec are the batch's. When that is the last
// statement and there is a reader, its rows go to the reader as the engine
// reads them, and the answer is true.
bool Session::runStatements(const BatchTranslation& batch, int depth, Rows& rows, RowReader* reader)
{
    const size_t count = batch.statements->size();
    for (size_t k = 0; k < count; ++k) {
        const SqlStatement& statement = (*batch.statements)[k];
        if (reader && k + 1 == count && statement.returnsRows) {
            if (statement.procedure.empty())
                changed_ += connection_->read(statement.sql, batch.ParametersOf(k), *reader);
            else
                readProcedure(statement, depth, *reader);
            return true;
        }
        if (!statement.procedure.empty()) {
            // The procedure's changes are already in changed_, added by the statements of its
            // body, so only the rows are taken here.
            rows = runProcedure(statement, depth);
            continue;
        }
        ResultSet result = connection_->run(statement.sql, batch.ParametersOf(k));
        changed_ += result.changed;
        if (statement.returnsRows || !result.columns.empty())
            rows = std::move(result);
    }
    return false;
}

ResultSet Session::runProcedure(const SqlStatement& call, int depth)
{
    ResultCollector rows;
    readProcedure(call, depth, rows);
    return std::move(rows.result);
}

// A procedure's #temp tables end with it, as its caller expects.
void Session::readProcedure(const SqlStatement& call, int depth, RowReader& reader)
{
    if (depth >= kMaxProcedureNesting)
        throw SqlError("procedures nested too deeply at " + call.procedure);
    StoredProcedure procedure = LoadProcedure(*connection_, call.procedure);
    ProcedureStep body = ParseProcedureBody(BindArguments(procedure, call.arguments, call.argumentNames));
    // Taken before the body runs, so that the caller's own temporary tables survive. When the body
    // throws, the drops below are skipped and the batch's rollback undoes the tables.
    std::set<std::string> before = tempTables();
    readBody(body, depth + 1, reader);
    for (const std::string& table : tempTables())
        if (!before.count(table))
            connection_->run("DROP TABLE temp.\"" + table + "\"");
}

// Runs a body's steps; a last step of statements gives its rows to the reader
// as runStatements does.
void Session::readBody(const ProcedureStep& body, int depth, RowReader& reader)
{
    Rows rows;
    // Written as i + 1 < size so that an empty body does not wrap around below zero.
    for (size_t i = 0; i + 1 < body.steps.size(); ++i)
        runStep(body.steps[i], depth, rows);
    if (!body.steps.empty()) {
        const ProcedureStep& last = body.steps.back();
        if (last.kind != ProcedureStep::Kind::Statement || IsDropProcedure(last.text))
            runStep(last, depth, rows);
        else if (runStatements(*TranslateCached(last.text), depth, rows, &reader))
            return;
    }
    GiveRows(rows ? *rows : ResultSet(), reader);
}

void Session::runStep(const ProcedureStep& step, int depth, Rows& rows)
{
    switch (step.kind) {
    case ProcedureStep::Kind::Statement:
        if (IsDropProcedure(step.text))
            DropProcedure(*connection_, step.text);
        else
            runStatements(*TranslateCached(step.text), depth, rows);
        break;
    case ProcedureStep::Kind::If:
        if (conditionHolds(step.text))
            runStep(step.steps.at(0), depth, rows);
        else if (step.steps.size() > 1)
            runStep(step.steps[1], depth, rows);
        break;
    case ProcedureStep::Kind::Block:
        for (const ProcedureStep& inner : step.steps)
            runStep(inner, depth, rows);
        break;
    }
}

bool Session::conditionHolds(const std::string& condition)
{
    // The condition holds when this select yields a row; a false or NULL condition yields none.
    // For 1 = 2 the result is empty and the ELSE branch, if present, runs.
    const std::shared_ptr<const BatchTranslation> test = TranslateCached("SELECT 1 WHERE " + condition);
    if (test->statements->size() != 1 || !test->statements->front().returnsRows)
        throw SqlError("IF condition is not an expression: " + condition);
    return !connection_->run(test->statements->front().sql, test->ParametersOf(0)).rows.empty();
}

void Session::releaseMemory()
{
    connection_->releaseMemory();
}

void Session::limitCache(int kibibytes)
{
    connection_->limitCache(kibibytes);
}

std::set<std::string> Session::tempTables()
{
    const std::vector<std::string> names = connection_->temporaryTables();
    return {names.begin(), names.end()};
}

void Session::rollback()
{
    if (!connection_->inTransaction())
        return;
    try {
        connection_->run("ROLLBACK");
    } catch (const SqlError&) {
        // The engine has already ended the transaction.
    }
}

std::string Session::withRemoteTables(std::string_view batch)
{
    if (!MayNameRemoteTable(batch))
        return {};
    return ResolveRemoteTables(batch, [this](const std::string& file) { return attach(file); });
}

// The engine attaches only outside a transaction, so a batch inside one
// reaches only a database attached before.
std::string Session::attach(const std::string& file)
{
    // Looked up before the transaction test, so a database attached earlier stays reachable inside
    // a transaction.
    if (auto found = attached_.find(file); found != attached_.end())
        return found->second;
    if (connection_->inTransaction())
        throw SqlError("another database cannot be attached inside a transaction");
    // Entries are not removed from attached_, so its size gives a new number each time: remote1,
    // then remote2.
    const std::string alias = "remote" + std::to_string(attached_.size() + 1);
    connection_->run("ATTACH DATABASE ?1 AS " + alias, {file});
    connection_->run("PRAGMA " + alias + ".synchronous = FULL");
    attached_.emplace(file, alias);
    return alias;
}

std::shared_ptr<Session> OpenSession(std::string_view connectionText)
{
    const ConnectionText parsed = ParseConnectionText(connectionText);
    if (!IsEmbeddedServer(parsed.server))
        return std::make_shared<Session>(OpenServerDatabase(ServerLoginOf(parsed), parsed.catalog, parsed.readOnly));
    return std::make_shared<Session>(OpenDatabaseFile(DatabaseFileOf(connectionText), parsed.readOnly));
}

}  // namespace rowgate

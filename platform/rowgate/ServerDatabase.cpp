// The database server behind the driver interface, over its client library.
#include "platform/rowgate/ServerDriver.h"
#include "platform/rowgate/ServerStatement.h"
#include "platform/rowgate/ServerSupport.h"
#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <list>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

namespace rowgate {

namespace {

constexpr size_t kStatementCacheLimit = 512;
constexpr const char* kServerDefaultDatabase = "postgres";

// Writers of one database take this lock for their whole transaction, as
// the embedded engine's writers take its write lock: a check made inside a
// transaction (a month not paid yet, the next bill number) still holds when
// its writes follow. The transaction reads what was committed before each of
// its statements, whatever isolation the server or the login defaults to: a
// snapshot taken before the lock was granted would miss the rows of the
// writer that held it.
constexpr const char* kWriterBegin = "BEGIN ISOLATION LEVEL READ COMMITTED";
constexpr const char* kWriterLock = "SELECT pg_advisory_xact_lock(7460001)";

// Type numbers of the server's catalog.
// Objects of the server's own catalog have numbers below this one.
constexpr Oid kFirstUserObject = 16384;
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ErrorOf(const PGresult* result, PGconn* connection)
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = primary ? primary : PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "database server error" : message;
}

bool Succeeded(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

SqlValueView ReadValue(const PGresult* result, int row, int column)
{
    SqlValueView value;
    if (PQgetisnull(result, row, column))
        return value;
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kBool:
        value.type = SqlValue::Type::Integer;
        value.integer = text[0] == 't' ? 1 : 0;
        break;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        value.type = SqlValue::Type::Integer;
        value.integer = std::strtoll(text, nullptr, 10);
        break;
    case kNumeric:
        // A whole number (a sum of whole numbers) is one, as on the embedded engine.
        if (!std::strpbrk(text, ".eEN")) {
            value.type = SqlValue::Type::Integer;
            value.integer = std::strtoll(text, nullptr, 10);
            break;
        }
        [[fallthrough]];
    case kFloat4:
    case kFloat8:
        value.type = SqlValue::Type::Real;
        value.real = std::strtod(text, nullptr);
        break;
    default:
        value.type = SqlValue::Type::Text;
        value.text = std::string_view(text, static_cast<size_t>(PQgetlength(result, row, column)));
    }
    return value;
}

// The rows an INSERT, UPDATE or DELETE changed; the server counts other
// statements' rows too (a SELECT's, a CREATE TABLE AS's), which are no change.
int64_t ChangedRows(const PGresult* result)
{
    auto* counted = const_cast<PGresult*>(result);
    const std::string_view status = PQcmdStatus(counted);
    for (std::string_view verb : {"INSERT ", "UPDATE ", "DELETE "}) {
        if (status.starts_with(verb))
            return std::strtoll(PQcmdTuples(counted), nullptr, 10);
    }
    return 0;
}

std::vector<std::string> ColumnNames(const PGresult* result)
{
    std::vector<std::string> names;
    for (int column = 0; column < PQnfields(result); ++column)
        names.emplace_back(PQfname(result, column));
    return names;
}

// Gives the result's rows to reader under those column names.
void GiveResult(const PGresult* result, std::vector<std::string> columns, RowReader& reader)
{
    std::vector<SqlValueView> values(columns.size());
    reader.begin(std::move(columns));
    for (int row = 0; row < PQntuples(result); ++row) {
        for (size_t column = 0; column < values.size(); ++column)
            values[column] = ReadValue(result, row, static_cast<int>(column));
        reader.row(values);
    }
}

// The parameters' values as bound: those of the numbers in trimmed without
// their trailing blanks, kept in copies when they had any.
std::vector<const char*> BoundValues(const std::vector<std::string>& parameters, const std::vector<size_t>& trimmed,
                                     std::vector<std::string>& copies)
{
    std::vector<const char*> values;
    for (const std::string& parameter : parameters)
        values.push_back(parameter.c_str());
    for (size_t n : trimmed) {
        if (n > parameters.size())
            break;  // the server refuses the missing value
        const std::string& value = parameters[n - 1];
        if (value.ends_with(' ')) {
            if (copies.empty())
                copies.reserve(trimmed.size());  // no copy moves once values point into it
            copies.push_back(value.substr(0, value.find_last_not_of(' ') + 1));
            values[n - 1] = copies.back().c_str();
        }
    }
    return values;
}

void IgnoreNotice(void*, const char*) {}

PGconn* Connect(const ServerLogin& login, const std::string& database)
{
    std::vector<const char*> keys, values;
    std::list<std::string> texts;  // the values stay in place until the call
    auto add = [&](const char* key, const std::string& value) {
        if (!value.empty()) {
            keys.push_back(key);
            values.push_back(texts.emplace_back(value).c_str());
        }
    };
    add("host", login.address.host);
    add("port", login.address.port);
    add("dbname", database);
    if (!login.integratedSecurity) {
        add("user", login.user);
        add("password", login.password);
    }
    // The program's file name: the server lists each session under it, and a refused restore names it.
    add("application_name", program_invocation_short_name);
    add("client_encoding", "UTF8");
    add("connect_timeout", "15");
    // Numbers as texts the way the embedded engine writes them.
    add("options", "-c extra_float_digits=0 -c DateStyle=ISO");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* connection = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        throw SqlError("cannot connect to the server " + login.address.host + ": " + message);
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    return connection;
}

class ServerConnection : public SqlConnection {
public:
    explicit ServerConnection(PGconn* connection) : connection_(connection) {}
    ~ServerConnection() override { PQfinish(connection_); }

    using SqlConnection::run;

    int64_t read(const std::string& sql, const std::vector<std::string>& parameters, RowReader& reader) override
    {
        if (sql == "BEGIN IMMEDIATE")
            return readServer(std::string(kWriterBegin) + "; " + kWriterLock, reader);
        Statement& statement = prepared(sql);
        Result result;
        std::vector<std::string> trimmed;
        const std::vector<const char*> values = BoundValues(parameters, statement.trimmed, trimmed);
        if (!statement.name.empty())
            result.reset(PQexecPrepared(connection_, statement.name.c_str(), int(values.size()), values.data(), nullptr,
                                        nullptr, 0));
        else if (parameters.empty())
            result.reset(PQexec(connection_, statement.text.c_str()));
        else
            result.reset(PQexecParams(connection_, statement.text.c_str(), int(values.size()), nullptr, values.data(),
                                      nullptr, nullptr, 0));
        check(result.get());
        GiveResult(result.get(), columnsOf(statement, result.get()), reader);
        return ChangedRows(result.get());
    }

    bool inTransaction() const override { return PQtransactionStatus(connection_) != PQTRANS_IDLE; }

    void copyFrom(SqlConnection&) override
    {
        throw SqlError("a database on a server is copied by its backup and restore");
    }

    bool takeExclusively() override
    {
        return runServer("SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client backend' "
                         "AND datname = current_database() AND pid <> pg_backend_pid()")
                   .rows.at(0)
                   .at(0)
                   .toInteger() == 0;
    }

    // The server's pages are the server's.
    void releaseMemory() override {}
    void limitCache(int) override {}

    std::vector<std::string> temporaryTables() override
    {
        std::vector<std::string> names;
        for (const auto& row : runServer("SELECT relname FROM pg_class WHERE relnamespace = pg_my_temp_schema() "
                                         "AND relkind = 'r'")
                                   .rows)
            names.push_back(row.at(0).text);
        return names;
    }

    ResultSet runServer(const std::string& sql)
    {
        return CollectRows([&](RowReader& reader) { return readServer(sql, reader); });
    }

    // Runs text in the server's own form; its rows go to reader.
    int64_t readServer(const std::string& sql, RowReader& reader)
    {
        Result result(PQexec(connection_, sql.c_str()));
        check(result.get());
        GiveResult(result.get(), ColumnNames(result.get()), reader);
        return ChangedRows(result.get());
    }

private:
    struct Statement {
        std::string text;                                 // in the server's form
        std::vector<size_t> trimmed;                      // the parameters bound without trailing blanks
        std::string name;                                 // of the prepared statement; "" when it is run as text
        std::vector<std::string> names;                   // of the result's columns as written (ServerResultNames)
        std::optional<std::vector<std::string>> columns;  // as spelled, once the prepared statement ran
    };

    void check(const PGresult* result)
    {
        if (!Succeeded(result))
            throw SqlError(ErrorOf(result, connection_));
    }

    // A prepared statement's result has the same columns every time: they
    // are spelled at its first run.
    std::vector<std::string> columnsOf(Statement& statement, const PGresult* result)
    {
        if (statement.name.empty())
            return spelledNames(result, statement.names);
        if (!statement.columns)
            statement.columns = spelledNames(result, statement.names);
        return *statement.columns;
    }

    // The result's column names as the embedded engine gives them: a name the
    // statement writes keeps its letter case, and a table's column is named
    // as the table declares it (its comment, ServerStatement.h).
    std::vector<std::string> spelledNames(const PGresult* result, const std::vector<std::string>& written)
    {
        std::vector<std::string> names = ColumnNames(result);
        for (size_t column = 0; column < names.size(); ++column) {
            std::string& name = names[column];
            const std::string* spelling = column < written.size() && !written[column].empty()
                                              ? &written[column]
                                              : declaredName(result, int(column));
            if (spelling && EqualsNoCase(*spelling, name))
                name = *spelling;
        }
        return names;
    }

    // The declared name of the table column a result column reads, null
    // when the column reads none or the table keeps the server's name.
    const std::string* declaredName(const PGresult* result, int column)
    {
        const Oid table = PQftable(result, column);
        const int number = PQftablecol(result, column);
        if (table < kFirstUserObject || number <= 0)
            return nullptr;
        auto found = declaredNames_.find(table);
        if (found == declaredNames_.end()) {
            std::vector<std::string> names;
            for (const auto& row :
                 runServer("SELECT objsubid, description FROM pg_description WHERE objoid = " + std::to_string(table) +
                           " AND classoid = 'pg_class'::regclass AND objsubid > 0")
                     .rows) {
                const size_t at = size_t(row.at(0).toInteger());
                names.resize(std::max(names.size(), at + 1));
                names[at] = row.at(1).text;
            }
            found = declaredNames_.emplace(table, std::move(names)).first;
        }
        const std::vector<std::string>& names = found->second;
        return size_t(number) < names.size() && !names[size_t(number)].empty() ? &names[size_t(number)] : nullptr;
    }

    // Statements that read or change rows are prepared once and kept, the
    // least recently used leaving first; others (definitions, transaction
    // control, statements on temporary tables, whose columns may differ from
    // one run to the next) run as text.
    static bool keepsPrepared(const std::string& text)
    {
        try {
            size_t position = 0;
            SqlToken token;
            if (!NextToken(text, position, token) || !token.Has(kStartsData))
                return false;
            while (NextToken(text, position, token))
                if (token.kind == TokenKind::QuotedName && token.text.starts_with("\"#"))
                    return false;
            return true;
        } catch (const SqlDialectError&) {
            return false;  // the server reports it
        }
    }

    Statement& prepared(const std::string& sql)
    {
        if (auto found = statements_.find(sql); found != statements_.end()) {
            recent_.splice(recent_.begin(), recent_, found->second);
            return found->second->second;
        }
        ServerSql server = ServerStatement(sql);
        Statement statement{std::move(server.text), std::move(server.trimmed), "", ServerResultNames(sql), {}};
        if (keepsPrepared(statement.text)) {
            statement.name = "rg" + std::to_string(++prepareCount_);
            Result result(PQprepare(connection_, statement.name.c_str(), statement.text.c_str(), 0, nullptr));
            if (!Succeeded(result.get()))
                throw SqlError(ErrorOf(result.get(), connection_));
        }
        if (recent_.size() >= kStatementCacheLimit)
            forgetOldest();
        recent_.emplace_front(sql, std::move(statement));
        statements_.emplace(recent_.front().first, recent_.begin());
        return recent_.front().second;
    }

    void forgetOldest()
    {
        const Statement& oldest = recent_.back().second;
        if (!oldest.name.empty())
            Result(PQexec(connection_, ("DEALLOCATE " + oldest.name).c_str()));
        statements_.erase(recent_.back().first);
        recent_.pop_back();
    }

    PGconn* connection_;
    long prepareCount_ = 0;
    using Entry = std::pair<std::string, Statement>;
    std::list<Entry> recent_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> statements_;  // keys view recent_
    std::unordered_map<Oid, std::vector<std::string>> declaredNames_;              // by table, then column number
};

// A connection to the server's administration database.
std::unique_ptr<ServerConnection> Administration(const ServerLogin& login)
{
    return std::make_unique<ServerConnection>(Connect(login, kServerDefaultDatabase));
}

std::string Literal(const std::string& value)
{
    std::string quoted = "'";
    for (const char c : value)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// The programs' sessions on the database; the server's own workers, which it
// ends itself before a drop or a rename, are left out. A session whose
// program has just closed it stays until its server process has ended, a
// moment later: the count is taken again for a while before sessions are
// said to be there, as the server waits for ending sessions before it
// refuses a drop.
int SessionsOn(ServerConnection& administration, const std::string& database)
{
    constexpr auto kPatience = std::chrono::seconds(2);
    constexpr auto kPause = std::chrono::milliseconds(50);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        const int sessions = int(administration
                                     .runServer("SELECT count(*) FROM pg_stat_activity WHERE backend_type = "
                                                "'client backend' AND datname = " +
                                                Literal(database))
                                     .rows.at(0)
                                     .at(0)
                                     .toInteger());
        if (sessions == 0 || std::chrono::steady_clock::now() >= deadline)
            return sessions;
        std::this_thread::sleep_for(kPause);
    }
}

}  // namespace

ServerLogin ServerLoginOf(const ConnectionText& text)
{
    return {ParseServerAddress(text.server), text.user, text.password, text.integratedSecurity};
}

std::unique_ptr<SqlConnection> OpenServerDatabase(const ServerLogin& login, const std::string& database, bool readOnly)
{
    auto connection = std::make_unique<ServerConnection>(Connect(login, database));
    ServerConnection* server = connection.get();
    const ServerRun run = [server](const std::string& sql) { return server->runServer(sql); };
    PrepareServerDatabase(run);
    CreateServerSessionTables(run);
    if (readOnly)
        server->runServer("SET default_transaction_read_only = on");
    return connection;
}

std::vector<std::string> ServerDatabases(const ServerLogin& login)
{
    std::vector<std::string> names;
    for (const auto& row : Administration(login)
                               ->runServer("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                           "AND datname <> 'postgres' ORDER BY datname")
                               .rows)
        names.push_back(row.at(0).text);
    return names;
}

void CreateServerDatabase(const ServerLogin& login, const std::string& database)
{
    Administration(login)->runServer("CREATE DATABASE " + QuoteIdentifier(database) +
                                     " ENCODING 'UTF8' TEMPLATE template0");
}

void CopyServerDatabase(const ServerLogin& login, const std::string& from, const std::string& to)
{
    Administration(login)->runServer("CREATE DATABASE " + QuoteIdentifier(to) + " TEMPLATE " + QuoteIdentifier(from));
}

void DropServerDatabase(const ServerLogin& login, const std::string& database)
{
    auto administration = Administration(login);
    const int others = SessionsOn(*administration, database);
    if (others > 0)
        throw SqlError("the database " + database + " is in use by " + std::to_string(others) + " other sessions");
    administration->runServer("DROP DATABASE " + QuoteIdentifier(database));
}

bool ServerDatabaseHasTable(const ServerLogin& login, const std::string& database, const std::string& table)
{
    return !ServerConnection(Connect(login, database))
                .runServer("SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname NOT IN ('pg_catalog', "
                           "'information_schema') AND lower(tablename) = lower(" +
                           Literal(table) + ")")
                .rows.empty();
}

void RenameServerDatabase(const ServerLogin& login, const std::string& from, const std::string& to)
{
    Administration(login)->runServer("ALTER DATABASE " + QuoteIdentifier(from) + " RENAME TO " + QuoteIdentifier(to));
}

int OtherServerSessions(const ServerLogin& login, const std::string& database)
{
    return SessionsOn(*Administration(login), database);
}

}  // namespace rowgate

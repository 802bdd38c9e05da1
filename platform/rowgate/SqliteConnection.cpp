// The engine behind the driver interface: SQLite.
#include "platform/rowgate/Catalog.h"
#include "platform/rowgate/Collation.h"
#include "platform/rowgate/PrefixLikeRange.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlFunctions.h"

#include <sqlite3.h>

#include <filesystem>
#include <list>
#include <memory>
#include <unordered_map>

namespace rowgate {

namespace {

constexpr int kBusyTimeoutMs = 30000;
constexpr size_t kPreparedStatementLimit = 1024;
// An account set's lookups read most of its pages: the page cache holds a
// large account set's indexes (the engine's default keeps 2 MB), and reads
// of the file go through the memory map instead of copies.
constexpr int kCacheKibibytes = 64 * 1024;
constexpr long long kMemoryMapBytes = 1LL << 30;

// The engine keeps no process-wide count of its memory: with the count, every
// allocation of every connection takes a global lock to update it, and
// nothing here reads it. The setting holds only before the engine's first use.
int openFile(const std::string& path, int flags, sqlite3** db)
{
    [[maybe_unused]] static const int uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return sqlite3_open_v2(path.c_str(), db, flags, nullptr);
}

// Whether the open file holds a database: the engine reads the header. A
// descriptor of our own would be worse than useless: closing any descriptor
// of a file drops every lock the process holds on it, the engine's too, and
// other processes could then delete the file or its journal under us.
bool holdsDatabase(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const bool found = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) > 0;
    sqlite3_finalize(statement);
    return found;
}

SqlValueView readColumn(sqlite3_stmt* statement, int column)
{
    SqlValueView value;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER:
        value.type = SqlValue::Type::Integer;
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.type = SqlValue::Type::Real;
        value.real = sqlite3_column_double(statement, column);
        break;
    default: {
        value.type = SqlValue::Type::Text;
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
        if (text)
            value.text = std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    }
    return value;
}

std::vector<std::string> columnNames(sqlite3_stmt* statement)
{
    std::vector<std::string> names;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const char* name = sqlite3_column_name(statement, column);
        names.emplace_back(name ? name : "");
    }
    return names;
}

// Resets a statement once it has been read, however the reading ends: a
// reader's failure included.
struct Reset {
    bool bound;
    void operator()(sqlite3_stmt* statement) const
    {
        sqlite3_reset(statement);
        if (bound)
            sqlite3_clear_bindings(statement);
    }
};

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override
    {
        for (auto& [sql, statement] : recent_)
            sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }

    using SqlConnection::run;

    int64_t read(const std::string& sql, const std::vector<std::string>& parameters, RowReader& reader) override
    {
        sqlite3_stmt* statement = MayHoldLike(sql) ? prepared(WithPrefixLikeRanges(sql, parameters)) : prepared(sql);
        bind(statement, parameters);
        const std::unique_ptr<sqlite3_stmt, Reset> reading(statement, Reset{!parameters.empty()});
        const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
        // The columns are known for sure once the first step has run: a
        // statement compiled before a change of its tables is compiled again
        // there.
        bool begun = false;
        std::vector<SqlValueView> values;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!begun) {
                reader.begin(columnNames(statement));
                values.resize(static_cast<size_t>(sqlite3_column_count(statement)));
                begun = true;
            }
            for (size_t column = 0; column < values.size(); ++column)
                values[column] = readColumn(statement, static_cast<int>(column));
            reader.row(values);
        }
        if (rc != SQLITE_DONE)
            throw SqlError(sqlite3_errmsg(db_));
        if (!begun)
            reader.begin(columnNames(statement));
        // The engine's count of the last change stays as it was after a
        // statement that changes nothing; its triggers add to the total only
        // when the statement changed rows itself.
        return sqlite3_total_changes64(db_) != changesBefore ? sqlite3_changes64(db_) : 0;
    }

    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    void copyFrom(SqlConnection& source) override
    {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", dynamic_cast<SqliteConnection&>(source).db_, "main");
        if (!backup)
            throw SqlError(sqlite3_errmsg(db_));
        // Waiting for the locks is the busy timeout's job.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            throw SqlError(sqlite3_errstr(rc));
    }

    bool takeExclusively() override
    {
        // Every open connection to a WAL database keeps a shared lock on its file.
        sqlite3_busy_timeout(db_, 0);
        const int rc =
            sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_BUSY)
            return false;
        if (rc != SQLITE_OK)
            throw SqlError(sqlite3_errmsg(db_));
        return true;
    }

    std::vector<std::string> temporaryTables() override
    {
        std::vector<std::string> names;
        for (const auto& row : run("SELECT name FROM temp.sqlite_master WHERE type = 'table'").rows)
            names.push_back(row.at(0).text);
        return names;
    }

    void releaseMemory() override { sqlite3_db_release_memory(db_); }

    void limitCache(int kibibytes) override
    {
        const std::string sql = "PRAGMA cache_size = -" + std::to_string(kibibytes > 0 ? kibibytes : kCacheKibibytes);
        sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }

    sqlite3* handle() const { return db_; }

private:
    // The texts stay with the caller until finish.
    void bind(sqlite3_stmt* statement, const std::vector<std::string>& parameters)
    {
        if (sqlite3_bind_parameter_count(statement) != int(parameters.size()))
            throw SqlError("the statement takes " + std::to_string(sqlite3_bind_parameter_count(statement)) +
                           " values, " + std::to_string(parameters.size()) + " given");
        for (size_t k = 0; k < parameters.size(); ++k)
            if (sqlite3_bind_text(statement, int(k) + 1, parameters[k].data(), int(parameters[k].size()),
                                  SQLITE_STATIC) != SQLITE_OK)
                throw SqlError(sqlite3_errmsg(db_));
    }

    // Compiled statements are kept for reuse, the least recently used
    // leaving first.
    sqlite3_stmt* prepared(const std::string& sql)
    {
        if (auto found = statements_.find(sql); found != statements_.end()) {
            recent_.splice(recent_.begin(), recent_, found->second);
            return found->second->second;
        }
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
        if (rc != SQLITE_OK)
            throw SqlError(sqlite3_errmsg(db_));
        if (!statement)
            throw SqlError("empty statement");
        if (recent_.size() >= kPreparedStatementLimit) {
            sqlite3_finalize(recent_.back().second);
            statements_.erase(recent_.back().first);
            recent_.pop_back();
        }
        recent_.emplace_front(sql, statement);
        statements_.emplace(recent_.front().first, recent_.begin());
        return statement;
    }

    sqlite3* db_;
    using Entry = std::pair<std::string, sqlite3_stmt*>;
    std::list<Entry> recent_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> statements_;  // keys view recent_
};

void execute(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqlError(message);
    }
}

void configure(SqliteConnection& connection)
{
    sqlite3* db = connection.handle();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    execute(db, ("PRAGMA cache_size = -" + std::to_string(kCacheKibibytes) +
                 "; PRAGMA mmap_size = " + std::to_string(kMemoryMapBytes) + ";")
                    .c_str());
    RegisterSqlFunctions(db);
    RegisterCatalogFunctions(db);
    PrepareDatabase(connection, CollatorVersion());
    CreateCatalogView(connection);
    CreateSessionTables(connection);
}

}  // namespace

std::unique_ptr<SqlConnection> OpenDatabaseFile(const std::string& path, bool readOnly)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw SqlError("database file " + path + " does not exist");
    sqlite3* db = nullptr;
    int rc = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &db);
    auto connection = std::make_unique<SqliteConnection>(db);
    if (rc != SQLITE_OK)
        throw SqlError("cannot open " + path + ": " + sqlite3_errmsg(db));
    // The header check reads the file: while another process writes it, the
    // check waits as every later statement does instead of failing at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!holdsDatabase(db))
        throw SqlError("file " + path + " is not a database");
    configure(*connection);
    if (readOnly)
        execute(db, "PRAGMA query_only = ON;");
    return connection;
}

std::unique_ptr<SqlConnection> OpenRawDatabaseFile(const std::string& path, FileAccess access)
{
    if (access == FileAccess::Create)
        CreatePrivateFile(path);
    const int flags = access == FileAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    sqlite3* db = nullptr;
    const int rc = openFile(path, flags | SQLITE_OPEN_NOMUTEX, &db);
    auto connection = std::make_unique<SqliteConnection>(db);
    if (rc != SQLITE_OK)
        throw SqlError(path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return connection;
}

bool IsDatabaseFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    sqlite3* db = nullptr;
    const int rc = openFile(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, &db);
    const bool found = rc == SQLITE_OK && holdsDatabase(db);
    sqlite3_close_v2(db);
    return found;
}

void CreateDatabaseFile(const std::string& path)
{
    CreatePrivateFile(path);
    sqlite3* db = nullptr;
    int rc = openFile(path, SQLITE_OPEN_READWRITE, &db);
    SqliteConnection connection(db);
    if (rc != SQLITE_OK)
        throw SqlError("cannot create " + path + ": " + sqlite3_errmsg(db));
    // Switching to WAL writes the first page, and with it the header.
    execute(db, "PRAGMA journal_mode = WAL;");
}

}  // namespace rowgate

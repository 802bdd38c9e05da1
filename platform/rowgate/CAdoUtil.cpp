/*
 * Runs SQL on a given connection, or on one shared default connection when the pointer is null,
 * and hands the rows on in the form each call wants. The running calls differ mainly in the
 * RowReader they pass to read, which finds the session, runs the batch and turns exceptions into
 * an error text kept for GetLastError. SetDefaultConnection has to succeed before calls without a
 * connection can work. The default connection's mutex covers only its session pointer and error
 * text, not the running of a batch.
 */
#include "platform/rowgate/CAdoUtil.h"

#include "platform/afx/RecentValues.h"
#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/Session.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <atomic>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>

namespace {

// The mutex guards both other fields; take it for every access to them.
struct DefaultConnection {
    std::mutex mutex;
    std::shared_ptr<rowgate::Session> session;
    std::string lastError;
};

DefaultConnection& defaultConnection()
{
    static DefaultConnection instance;
    return instance;
}

std::atomic<int> messageMode{1};

// Without a statement the "in:" line is left out; open relies on this, so its connection text is
// not passed on for printing.
void report(const std::string& error, const CString& sql)
{
    std::cerr << "RowGate: " << error;
    if (!sql.IsEmpty())
        std::cerr << "\n  in: " << rowgate::WithoutLiterals(sql.toStdString());
    std::cerr << std::endl;
}

// A value's text. A text that repeats down a column (a fee's name, a month, a
// holder's name) is given as a copy of the string made before, which shares
// its characters, instead of being converted again.
CString TextOf(const rowgate::SqlValueView& value, RecentValues<std::string, CString>& recent)
{
    if (value.type != rowgate::SqlValue::Type::Text)
        return rowgate::ValueText(value);
    return recent.of(value.text, [&] { return rowgate::ValueText(value); });
}

// Makes each row texts as the engine reads it and gives it on, so that a
// large read is not held twice.
class TextRows final : public rowgate::RowReader {
public:
    using Give = std::function<void(std::vector<CString>& row)>;
    explicit TextRows(Give give) : give_(std::move(give)) {}

    // Has to come before the first row, because row picks the column's recent texts by position.
    void begin(std::vector<std::string> columns) override { columns_.resize(columns.size()); }

    void row(const std::vector<rowgate::SqlValueView>& values) override
    {
        // The receiver may have moved the row away, as ReadRows does; clearing brings the vector
        // back to a known empty state. If it was left in place, as by ForEachRow, its memory is
        // used again.
        row_.clear();
        row_.reserve(values.size());
        for (size_t column = 0; column < values.size(); ++column)
            row_.push_back(TextOf(values[column], columns_[column]));
        give_(row_);
    }

private:
    Give give_;
    std::vector<CString> row_;
    std::vector<RecentValues<std::string, CString>> columns_;  // the texts last read in each column
};

// Runs a batch on the connection, its rows given to reader and the count of
// rows it changed to changed; the error text (empty on success).
std::string read(const CString& sql, CAdoConnection* connection, rowgate::RowReader& reader, int64_t* changed = nullptr)
{
    try {
        // This copy keeps the session alive until the batch ends, even if the connection is
        // released meanwhile.
        std::shared_ptr<rowgate::Session> session = rowgate::SessionFor(connection);
        // Thrown and not returned, so that a missing session is printed and recorded like any
        // other error.
        if (!session)
            throw rowgate::SqlError(connection ? "the connection is not open" : "no default connection is open");
        // Named so that the bytes outlive the view passed to readBatch.
        const QByteArray text = sql.toUtf8();
        const int64_t count =
            session->readBatch(std::string_view(text.constData(), static_cast<size_t>(text.size())), reader);
        if (changed)
            *changed = count;
        rowgate::RecordResult(connection, {});
        return {};
    } catch (const std::exception& e) {
        // An empty message is replaced, because an empty text means success to the callers.
        std::string error = *e.what() ? e.what() : "database error";
        report(error, sql);
        rowgate::RecordResult(connection, error);
        return error;
    } catch (...) {
        report("database error", sql);
        rowgate::RecordResult(connection, "database error");
        return "database error";
    }
}

// Keeps nothing of the rows: for the calls that give no rows.
class NoRows final : public rowgate::RowReader {
public:
    void begin(std::vector<std::string>) override {}
    void row(const std::vector<rowgate::SqlValueView>&) override {}
};

// Keeps the first value of the first row: for the calls that give one value.
class FirstValue final : public rowgate::RowReader {
public:
    void begin(std::vector<std::string>) override {}
    void row(const std::vector<rowgate::SqlValueView>& values) override
    {
        // A NULL in the first row also fills the optional, so later rows cannot take its place. It
        // stays empty only when no row with a column came.
        if (!value && !values.empty())
            value = values.front().value();
    }

    std::optional<rowgate::SqlValue> value;
};

// The session, or null with the error in error.
std::shared_ptr<rowgate::Session> open(const CString& connectionText, std::string& error)
{
    try {
        error.clear();
        return rowgate::OpenSession(connectionText.toStdString());
    } catch (const std::exception& e) {
        error = std::string("cannot connect: ") + e.what();
    } catch (...) {
        error = "cannot connect";
    }
    report(error, CString());
    return nullptr;
}

}  // namespace

std::shared_ptr<rowgate::Session> rowgate::SessionFor(CAdoConnection* connection)
{
    if (connection)
        return connection->m_session;
    // The copy is made under the lock and stays valid after the lock is gone.
    DefaultConnection& shared = defaultConnection();
    std::lock_guard lock(shared.mutex);
    return shared.session;
}

void rowgate::RecordResult(CAdoConnection* connection, const std::string& error)
{
    if (connection) {
        std::lock_guard lock(connection->m_errorMutex);
        connection->m_lastError = error;
        return;
    }
    DefaultConnection& shared = defaultConnection();
    std::lock_guard lock(shared.mutex);
    shared.lastError = error;
}

// The old connection closes before the new one opens.
BOOL CAdoUtil::SetDefaultConnection(const CString& connectionText)
{
    ReleaseConnection();
    std::string error;
    // Opened outside the lock, so other threads do not wait for it; until it is stored they find
    // no default session. A failed open stores null together with its error.
    std::shared_ptr<rowgate::Session> session = open(connectionText, error);
    DefaultConnection& shared = defaultConnection();
    std::lock_guard lock(shared.mutex);
    shared.session = session;
    shared.lastError = error;
    return session ? TRUE : FALSE;
}

void CAdoUtil::ReleaseConnection()
{
    DefaultConnection& shared = defaultConnection();
    std::lock_guard lock(shared.mutex);
    // Drops only this reference; a batch still running holds its own.
    shared.session.reset();
}

BOOL CAdoUtil::Connect(CAdoConnection& connection, const CString& connectionText, long)
{
    // Dropped before the new one is opened, so a failed attempt leaves the connection closed.
    connection.m_session.reset();
    std::string error;
    connection.m_session = open(connectionText, error);
    rowgate::RecordResult(&connection, error);
    return connection.IsOpen();
}

BOOL CAdoUtil::Connect(CAdoConnection* connection, const CString& connectionText, long number)
{
    // A null connection gives FALSE and records no error.
    return connection ? Connect(*connection, connectionText, number) : FALSE;
}

void CAdoUtil::SetMsgModel(int mode)
{
    messageMode = mode;
}

int CAdoUtil::GetMsgModel()
{
    return messageMode;
}

BOOL CAdoUtil::ExecuteQuery(const CString& sql, CAdoRecordSet& records, CAdoConnection* connection)
{
    // Filled apart from records, so rows read before an error never reach the caller.
    auto result = std::make_shared<rowgate::RowTable>();
    const std::string error = read(sql, connection, *result);
    if (!error.empty()) {
        records.Fail(CString(error));
        return FALSE;
    }
    records.Open(std::move(result));
    return TRUE;
}

BOOL CAdoUtil::ExecuteQuery(const CString& sql, CAdoRecordSet* records, CAdoConnection* connection)
{
    // Takes the rows when the caller wants none; the statement still runs and its success is still
    // returned.
    CAdoRecordSet unused;
    return ExecuteQuery(sql, records ? *records : unused, connection);
}

// The call text runs as an ordinary batch, with the same results and errors as ExecuteQuery.
BOOL CAdoUtil::ExecuteProcedure(const CString& call, CAdoRecordSet& records, CAdoConnection* connection)
{
    return ExecuteQuery(call, records, connection);
}

BOOL CAdoUtil::ExecuteProcedure(const CString& call, CAdoRecordSet* records, CAdoConnection* connection)
{
    return ExecuteQuery(call, records, connection);
}

BOOL CAdoUtil::ExecuteNonQuerySql(const CString& sql, CAdoConnection* connection)
{
    NoRows rows;
    return read(sql, connection, rows).empty() ? TRUE : FALSE;
}

long CAdoUtil::ExecuteChanges(const CString& sql, CAdoConnection* connection)
{
    NoRows rows;
    int64_t changed = 0;
    // -1 marks a failure, which keeps it apart from 0 for a statement that changed nothing.
    if (!read(sql, connection, rows, &changed).empty())
        return -1;
    return static_cast<long>(changed);
}

CString CAdoUtil::ExecuteString(const CString& sql, CAdoConnection* connection)
{
    FirstValue first;
    // An error and a result without rows look the same to the caller; GetLastError tells them
    // apart.
    if (!read(sql, connection, first).empty() || !first.value)
        return CString();
    return rowgate::ValueText(*first.value);
}

int CAdoUtil::ExecuteInt(const CString& sql, CAdoConnection* connection)
{
    FirstValue first;
    // 0 can mean an error, no row or a stored zero; GetLastError shows the first.
    if (!read(sql, connection, first).empty() || !first.value)
        return 0;
    return static_cast<int>(first.value->toInteger());
}

BOOL CAdoUtil::ReadRows(const CString& sql, CAdoRows& rows, CAdoConnection* connection)
{
    rows.clear();
    TextRows reader([&rows](std::vector<CString>& row) { rows.push_back(std::move(row)); });
    if (read(sql, connection, reader).empty())
        return TRUE;
    // Rows may have been added before the error came, so the partial result is thrown away.
    rows.clear();
    return FALSE;
}

BOOL CAdoUtil::ForEachRow(const CString& sql, const std::function<void(const std::vector<CString>& row)>& onRow,
                          CAdoConnection* connection)
{
    // Rows are passed on while the batch runs, so onRow may have seen some before FALSE is
    // returned. The reference holds only during the call, since the next row reuses the vector.
    TextRows reader([&onRow](std::vector<CString>& row) { onRow(row); });
    return read(sql, connection, reader).empty() ? TRUE : FALSE;
}

BOOL CAdoUtil::IsEmbeddedConnection(const CString& connectionText)
{
    try {
        // Only parses the text and opens nothing; a text that raises SqlError counts as not
        // embedded.
        return rowgate::IsEmbeddedServer(rowgate::ParseConnectionText(connectionText.toStdString()).server);
    } catch (const rowgate::SqlError&) {
        return FALSE;
    }
}

void CAdoUtil::ReleaseMemory(CAdoConnection* connection)
{
    // Without a session this does nothing and leaves the last error as it was.
    if (std::shared_ptr<rowgate::Session> session = rowgate::SessionFor(connection))
        session->releaseMemory();
}

void CAdoUtil::LimitCache(int kibibytes, CAdoConnection* connection)
{
    if (std::shared_ptr<rowgate::Session> session = rowgate::SessionFor(connection))
        session->limitCache(kibibytes);
}

// Gives a copy made under the lock. Each later call that goes through read overwrites the text,
// with "" on success, so ask before running anything else on the same connection.
CString CAdoUtil::GetLastError(CAdoConnection* connection)
{
    if (connection) {
        std::lock_guard lock(connection->m_errorMutex);
        return CString(connection->m_lastError);
    }
    DefaultConnection& shared = defaultConnection();
    std::lock_guard lock(shared.mutex);
    return CString(shared.lastError);
}

#pragma once
// RowGate's driver interface: for the platform layer and the test fixtures;
// business code uses RowGate.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rowgate {

// One value of a result row, held the way the engine gave it.
struct SqlValue {
    enum class Type { Null, Integer, Real, Text };
    Type type = Type::Null;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;  // UTF-8; also holds blobs as bytes

    std::string toText() const;
    // The text toText gives for an Integer or a Real, written into buffer
    // without allocating; the part of buffer written.
    static constexpr size_t kNumberTextSize = 32;
    std::string_view numberText(char (&buffer)[kNumberTextSize]) const;
    int64_t toInteger() const;
    double toReal() const;
};

// The whole result of one statement, read at once so that its row count is
// known before the first row is read and no engine lock outlives the call.
struct ResultSet {
    std::vector<std::string> columns;
    std::vector<std::vector<SqlValue>> rows;
    // The rows an INSERT, UPDATE or DELETE changed itself (its triggers'
    // changes not counted); 0 for any other statement.
    int64_t changed = 0;
};

// A value of a result row where the engine holds it: a text's characters
// stay in place only until the engine moves to its next row.
struct SqlValueView {
    SqlValue::Type type = SqlValue::Type::Null;
    int64_t integer = 0;
    double real = 0.0;
    std::string_view text;

    SqlValue value() const;
};

// Takes the rows of one result as the engine reads them, so that a reader
// that keeps them in a form of its own does not hold them twice.
class RowReader {
public:
    // The result's column names, once, before its first row (also for a
    // result without rows).
    virtual void begin(std::vector<std::string> columns) = 0;
    // One value for each column.
    virtual void row(const std::vector<SqlValueView>& values) = 0;

protected:
    ~RowReader() = default;
};

// Keeps the whole result it is given.
class ResultCollector final : public RowReader {
public:
    void begin(std::vector<std::string> columns) override;
    void row(const std::vector<SqlValueView>& values) override;

    ResultSet result;
};

// The rows of one result kept one after another in blocks of values, as a
// record set reads them: no list of its own for each row, and a large result
// grows by a block at a time instead of moving every value it holds.
class RowTable final : public RowReader {
public:
    void begin(std::vector<std::string> columns) override;
    void row(const std::vector<SqlValueView>& values) override;

    const std::vector<std::string>& columns() const { return columns_; }
    size_t rowCount() const { return rows_; }
    // Null outside the table.
    const SqlValue* at(size_t row, size_t column) const;

private:
    std::vector<std::string> columns_;
    std::vector<std::vector<SqlValue>> blocks_;
    size_t rows_ = 0;
};

// The whole result that read(reader) gives, with the rows it changed (its answer).
template <typename Read>
ResultSet CollectRows(Read&& read)
{
    ResultCollector rows;
    const int64_t changed = read(static_cast<RowReader&>(rows));
    rows.result.changed = changed;
    return std::move(rows.result);
}

// Gives a result already read to a reader, columns first.
void GiveRows(const ResultSet& result, RowReader& reader);

}  // namespace rowgate

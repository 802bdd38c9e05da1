#include "platform/rowgate/ResultSet.h"

#include "platform/afx/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace rowgate {

namespace {

// The quick way for the common case, amounts with at most two decimals: the
// double nearest to a decimal of at most 15 digits shows as that decimal.
// Null when the value is not such an amount.
char* writeCents(double value, char* out, char* end)
{
    constexpr double kMaxCents = 1e15;
    if (value == 0) {
        if (std::signbit(value))
            return nullptr;
        *out = '0';
        return out + 1;
    }
    const double cents = std::round(value * 100);
    if (!(std::fabs(cents) < kMaxCents) || cents / 100 != value)
        return nullptr;
    const int64_t whole = static_cast<int64_t>(cents);
    if (whole < 0 && whole > -100)
        *out++ = '-';
    out = std::to_chars(out, end, whole / 100).ptr;
    const int64_t fraction = std::abs(whole % 100);
    if (fraction != 0) {
        *out++ = '.';
        *out++ = char('0' + fraction / 10);
        if (fraction % 10 != 0)
            *out++ = char('0' + fraction % 10);
    }
    return out;
}

// Floats as the old layer showed them: up to 15 significant digits, no
// trailing zeros, whole numbers without a decimal point.
char* writeReal(double value, char* out, char* end)
{
    if (char* written = writeCents(value, out, end))
        return written;
    return std::to_chars(out, end, value, std::chars_format::general, 15).ptr;
}

}  // namespace

std::string_view SqlValue::numberText(char (&buffer)[kNumberTextSize]) const
{
    char* const end = buffer + kNumberTextSize;
    char* written = type == Type::Real ? writeReal(real, buffer, end) : std::to_chars(buffer, end, integer).ptr;
    return {buffer, static_cast<size_t>(written - buffer)};
}

std::string SqlValue::toText() const
{
    char buffer[kNumberTextSize];
    switch (type) {
    case Type::Null: return {};
    case Type::Integer:
    case Type::Real: return std::string(numberText(buffer));
    case Type::Text: return text;
    }
    return {};
}

double SqlValue::toReal() const
{
    switch (type) {
    case Type::Null: return 0.0;
    case Type::Integer: return static_cast<double>(integer);
    case Type::Real: return real;
    case Type::Text: return ReadNumber(text.c_str());
    }
    return 0.0;
}

int64_t SqlValue::toInteger() const
{
    switch (type) {
    case Type::Null: return 0;
    case Type::Integer: return integer;
    case Type::Real: return std::fabs(real) < 9.2e18 ? static_cast<int64_t>(real) : 0;
    case Type::Text: {
        double value = ReadNumber(text.c_str());
        return std::fabs(value) < 9.2e18 ? static_cast<int64_t>(value) : 0;
    }
    }
    return 0;
}

SqlValue SqlValueView::value() const
{
    return SqlValue{type, integer, real, std::string(text)};
}

void ResultCollector::begin(std::vector<std::string> columns)
{
    result.columns = std::move(columns);
}

void ResultCollector::row(const std::vector<SqlValueView>& values)
{
    auto& row = result.rows.emplace_back();
    row.reserve(values.size());
    for (const SqlValueView& value : values)
        row.push_back(value.value());
}

// A block holds this many values (a few tens of kilobytes); the first
// starts with room for a small result's and grows up to that.
constexpr size_t kBlockValues = 1024;
constexpr size_t kFirstBlockValues = 64;

void RowTable::begin(std::vector<std::string> columns)
{
    columns_ = std::move(columns);
}

void RowTable::row(const std::vector<SqlValueView>& values)
{
    for (const SqlValueView& value : values) {
        if (blocks_.empty() || blocks_.back().size() == kBlockValues)
            blocks_.emplace_back().reserve(blocks_.size() == 1 ? kFirstBlockValues : kBlockValues);
        blocks_.back().push_back(value.value());
    }
    ++rows_;
}

const SqlValue* RowTable::at(size_t row, size_t column) const
{
    if (column >= columns_.size() || row >= rows_)
        return nullptr;
    const size_t index = row * columns_.size() + column;
    return &blocks_[index / kBlockValues][index % kBlockValues];
}

void GiveRows(const ResultSet& result, RowReader& reader)
{
    reader.begin(result.columns);
    std::vector<SqlValueView> views;
    for (const auto& row : result.rows) {
        views.clear();
        for (const SqlValue& value : row)
            views.push_back({value.type, value.integer, value.real, value.text});
        reader.row(views);
    }
}

}  // namespace rowgate

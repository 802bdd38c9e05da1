#pragma once
// RowGate's driver interface: for the platform layer and the test fixtures;
// business code uses RowGate.h.

#include <cstdint>
#include <string>
#include <string_view>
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

}  // namespace rowgate

#include "platform/rowgate/ResultSet.h"

#include "platform/afx/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace rowgate {

namespace {

// The quick way for the common case, amounts with at most two decimals: the
// double nearest to a decimal of at most 15 digits shows as that decimal.
std::optional<std::string> centsToText(double value)
{
    constexpr double kMaxCents = 1e15;
    const double cents = std::round(value * 100);
    if (value == 0 || !(std::fabs(cents) < kMaxCents) || cents / 100 != value)
        return value == 0 && !std::signbit(value) ? std::optional<std::string>("0") : std::nullopt;
    const int64_t whole = static_cast<int64_t>(cents);
    std::string text = std::to_string(whole / 100);
    if (whole < 0 && whole > -100)
        text.insert(text.begin(), '-');
    const int64_t fraction = std::abs(whole % 100);
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text;
}

// Floats as the old layer showed them: up to 15 significant digits, no
// trailing zeros, whole numbers without a decimal point.
std::string realToText(double value)
{
    if (std::optional<std::string> text = centsToText(value))
        return *text;
    char buffer[40];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    return std::string(buffer, end);
}

}  // namespace

std::string SqlValue::toText() const
{
    switch (type) {
    case Type::Null: return {};
    case Type::Integer: return std::to_string(integer);
    case Type::Real: return realToText(real);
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

}  // namespace rowgate

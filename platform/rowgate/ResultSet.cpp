#include "platform/rowgate/ResultSet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rowgate {

namespace {

// Floats as the old layer showed them: up to 15 significant digits, no
// trailing zeros, whole numbers without a decimal point.
std::string realToText(double value)
{
    // Whole numbers below 10^15 show all their digits either way; this is the common case and the quicker one.
    constexpr double kWholeDigitsShown = 1e15;
    if (value == std::trunc(value) && std::fabs(value) < kWholeDigitsShown && !(value == 0 && std::signbit(value)))
        return std::to_string(static_cast<int64_t>(value));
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
    case Type::Text: return std::strtod(text.c_str(), nullptr);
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
        double value = std::strtod(text.c_str(), nullptr);
        return std::fabs(value) < 9.2e18 ? static_cast<int64_t>(value) : 0;
    }
    }
    return 0;
}

}  // namespace rowgate

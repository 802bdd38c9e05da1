#pragma once
// Numbers written and read in the "C" form whatever the process locale: a Qt
// program takes LC_NUMERIC from the desktop, whose decimal point may be a
// comma. Every number text of the system is written and read through these.

#include <string>

// printf into a string: '.' as the decimal point, no grouping.
std::string PrintNumber(const char* format, ...) __attribute__((format(printf, 1, 2)));
// strtod and strtold as in the "C" locale; end, when given, receives the
// first character not read.
double ReadNumber(const char* text, char** end = nullptr);
long double ReadLongNumber(const char* text, char** end = nullptr);

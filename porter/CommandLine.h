#pragma once
// The porter's command line: options -name="value" (a one- or two-letter
// name, a value that may hold blanks) and -name or -name=value tokens
// separated by blanks, in any order. Quoted options are stored first, in
// their order, then the other tokens in theirs.

#include "platform/afx/CString.h"
#include "porter/CValue.h"

#include <vector>

// Fills the store; false when the line is malformed or holds more options
// than the store keeps.
bool ParseCommandLine(const CString& commandLine, CValue& store);

// The command line as it was typed, from the program's arguments (already
// decoded): the shell has taken the quotes off, so an option whose value
// holds a blank gets them back.
CString CommandLineFromArguments(const std::vector<CString>& arguments);

#pragma once
// The launcher's start-up: with a configuration it hands off to the shell and
// shows nothing; without one, or when asked with exactly "NewAccount", it runs
// the account-set wizard. Answers the program's exit code.

#include "platform/afx/CString.h"

int Main(const CString& argumentText);

#pragma once
// The hand-off from the launcher to the shell: the launcher writes one line
// into the installation folder and then starts the shell, which reads the
// file once, deletes it and starts only when the line is exactly this one.

#include "platform/afx/CString.h"

inline constexpr const char* kHandOffFileName = "VeltraLogin.xml";
// 82 characters, the same in both programs.
inline constexpr const char* kHandOffToken =
    "ftve4cpk96Rft0JdPJb6hhNNU6KcHAlXekglbRY4HZOdW8nQmKOhuC5SNVn3l1Psd6t93ynRSNvNllmUSG";

// "LoginIn = " followed by the token.
inline CString HandOffLine()
{
    return CString("LoginIn = ") + CString(kHandOffToken);
}

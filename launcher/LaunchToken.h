#pragma once
// The hand-off from the launcher to the shell: the launcher writes the file
// kHandOffFile in the current folder, one line kHandOffPrefix + kLaunchToken
// ended by CR LF; the shell accepts only that line and deletes the file.

inline constexpr char kHandOffFile[] = "VeltraLogin.xml";
inline constexpr char kHandOffPrefix[] = "LoginIn = ";
inline constexpr char kLaunchToken[] =
    "JqNsTmKEZjr7qKWuy3XdNFMzr32JT3ATK7Tk7ZYJdyTNdPJRDZr4xinma00tRHvGoWQI7TB1m4C3vpBIJ2";
static_assert(sizeof(kLaunchToken) - 1 == 82, "the launch token has 82 characters");

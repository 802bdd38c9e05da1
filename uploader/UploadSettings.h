#pragma once
// The head-office settings of ".\config\upconfig.txt", read once at start.

#include "platform/afx/CString.h"

struct UploadSettings {
    CString provider;
    CString server;
    CString user;  // lower case
    CString password;
    CString database;
    CString owner;  // "dbo" for the user "sa", otherwise the user
    CString connection;

    // Reads the file through the process's configuration object; a missing
    // file or key gives empty values.
    static UploadSettings Read(const CString& path);

    // The head-office table as the statements name it on the work
    // connection. The password stays out of it: the embedded server needs
    // none, and a statement may end up in a log.
    CString RemoteTable(const CString& table) const;

    // Whether a connection to the account set reaches the head-office tables
    // by RemoteTable: only when both it and the head-office connection are on
    // the embedded engine. Otherwise the head office is written on its own
    // connection, opened from `connection`; a server's password is then left
    // out of the settings and found by the database client in the user's
    // password file.
    bool ReachedThrough(const CString& accountSetConnection) const;
};

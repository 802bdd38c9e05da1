#pragma once
// The installation's configuration file ".\config\config.txt" as the
// account-set wizard reads and writes it: GBK text, lines ended by CR LF
// (read also when a person saved it as UTF-8 or with plain line ends).

#include "platform/afx/CString.h"
#include "platform/afx/InstallPaths.h"

#include <optional>
#include <vector>

// The file's lines without their line ends; nothing when it cannot be read.
std::optional<std::vector<CString>> ReadConfigLines();
// True when the file exists and its lines joined without line ends are not empty.
bool ConfigurationHasContent();
// True when the name occurs, ignoring case, anywhere in the list of the last
// "DataBases = " line (read up to the first "DataBase = " line).
bool IsExistsAccount(const CString& name);
// The file's new text with the account set added: a new file lists only it and
// makes it the current one; an existing file keeps every other line as it was.
CString ConfigWithAccountSet(const std::optional<std::vector<CString>>& oldLines, const CString& name,
                             const CString& connectionString);
// Replaces the file in one step; false when it cannot be written.
bool WriteConfigText(const CString& text);

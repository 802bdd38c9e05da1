#pragma once
// The installation folder: where the programs, libraries, config/ and the rest
// of an installation live. By default the folder of the running program.

#include "platform/afx/CString.h"

CString GetInstallationFolder();
// Tests point the process at a built installation; an empty folder restores the default.
void SetInstallationFolder(const CString& folder);

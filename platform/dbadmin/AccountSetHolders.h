#pragma once
// What keeps an account set open, as a refused restore names it, and what
// the operator does about it: the system's programs running on this computer
// (by the single-instance marks that other processes hold), or the programs
// connected to it on a database server (by the names they give the server).

#include "platform/afx/CString.h"

#include <string>
#include <vector>

namespace dbadmin {

// The file names of the system's programs that other processes of this
// computer run now, told by their marks.
std::vector<CString> ProgramsRunningHere();

// The second half of a restore's refusal (DatabaseInUse): what holds the
// account set and what to do. The programs are file names ("DuesWatch");
// none found says "another program or desk".
std::string RestoreHeldHere(const std::vector<CString>& programs);
std::string RestoreHeldOnServer(const std::vector<CString>& programs);

}  // namespace dbadmin

#pragma once
// Runs a script in a database batch by batch, the batches separated by lines
// that hold only "GO" (any letter case, blanks around). Each batch runs whole or
// not at all; the first failing batch ends the run.

#include <QString>

namespace dbadmin {

void RunScriptBatches(const QString& databaseFile, const QString& script);

} // namespace dbadmin

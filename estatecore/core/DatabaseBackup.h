#pragma once
// Copying the current account set to a backup file, and putting it back from one.

// Asks for the file and backs the account set up into it; tells the operator how it went.
void BackupDatabaseToFile();
// Asks, then puts the account set back from a chosen backup file; after a
// success the program starts anew through the launcher. The answer to the
// first question: IDOK or IDCANCEL (also when the right is missing).
int RestoreDatabaseFromFile();

// The right that guards the restore (a popedommodule name).
inline constexpr char kRestoreRight[] = "恢复数据库";

#pragma once
// What the benchmarks of the dialogs share: timing, medians, statements that
// must succeed, and a fresh account set made by the installation's scripts in
// a folder of its own.

#include "platform/afx/CString.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values);
// Milliseconds from start until now.
double MillisecondsSince(Clock::time_point start);
// One run of the step in milliseconds.
double Time(const std::function<void()>& step);
// The processor time the process has used, in milliseconds.
double ProcessorMilliseconds();
// One run of the step in milliseconds of the process's processor time.
double ProcessorTime(const std::function<void()>& step);
// Runs the statement; a failure ends the program.
void Run(const CString& sql);

// Makes the folder <temp>/<name>-<process id> (with the installation's
// resources on request), makes it current and the default connection a new
// account set in it, made by the installation's scripts; a failure ends the
// program. Answers the folder.
std::filesystem::path OpenAccountSet(const std::string& name, bool withResources);
// Releases the connection and removes the folder.
void CloseAccountSet(const std::filesystem::path& folder);

}  // namespace bench

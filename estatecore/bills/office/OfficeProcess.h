#pragma once
// The spreadsheet office as a child process with a profile and pipe of its own.
// Its launcher starts the office proper as a child of its own; both run in a
// process group of their own, so that stopping the office ends all of it.

#include <chrono>
#include <string>
#include <sys/types.h>

class OfficeProcess {
public:
    OfficeProcess() = default;
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;
    // Stops at once what still runs and removes the profile.
    ~OfficeProcess();

    // Starts PROGRAM/soffice headless, listening on Pipe(). False with the reason when it cannot.
    bool Start(const std::string& program, std::string& reason);
    const std::string& Pipe() const { return m_pipe; }
    // Whether the launcher has ended; it stays unreaped until Stop, which keeps its group's id ours.
    bool Ended() const;
    // Waits up to GRACE for the launcher to end (after the office was asked to
    // quit), then kills whatever of its group is left.
    void Stop(std::chrono::milliseconds grace);

private:
    pid_t m_pid = 0;
    std::string m_profile;
    std::string m_pipe;
};

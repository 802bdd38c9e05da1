#pragma once
// A system seam for tests: it records every exit, end and start that the code
// under test asks for and acts on none. It installs itself while it lives.

#include "platform/afx/SystemSeam.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

struct SystemCall {
    enum class Kind { EndOwnProcess, EndProcess, StartProgram, OpenDocument };

    Kind kind = Kind::EndOwnProcess;
    UINT exitCode = 0;
    DWORD processId = 0;
    CString target;  // the program or the document
    std::vector<CString> arguments;
    CString folder;
};

class CRecordingSystemSeam final : public ISystemSeam {
public:
    CRecordingSystemSeam();
    ~CRecordingSystemSeam() override;
    CRecordingSystemSeam(const CRecordingSystemSeam&) = delete;
    CRecordingSystemSeam& operator=(const CRecordingSystemSeam&) = delete;

    std::vector<SystemCall> Calls() const;
    // Waits until that many calls have been recorded (they may come from another thread).
    bool WaitForCalls(size_t count, std::chrono::milliseconds timeout) const;
    // What starts and ends answer from now on (TRUE unless a test says otherwise).
    void SetAnswer(BOOL answer);

    void EndOwnProcess(UINT exitCode) override;
    BOOL EndProcess(DWORD processId) override;
    BOOL StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& folder) override;
    BOOL OpenDocument(const CString& target, const CString& folder, OpenerRefusal& refusal) override;

private:
    BOOL record(SystemCall call);

    ISystemSeam* m_previous = nullptr;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_recorded;
    std::vector<SystemCall> m_calls;
    BOOL m_answer = TRUE;
};

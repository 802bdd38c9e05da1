/*
 * Stands in for the acting seam from construction to destruction, storing each request and
 * returning one preset answer. All requests pass through record(), which appends under the lock
 * and wakes the waiters, so code on other threads may call it while a test waits. Nested instances
 * must be destroyed in reverse order, because each puts back the seam it found.
 */
#include "platform/afx/RecordingSystemSeam.h"

CRecordingSystemSeam::CRecordingSystemSeam() : m_previous(SetSystemSeam(this)) {}

CRecordingSystemSeam::~CRecordingSystemSeam()
{
    SetSystemSeam(m_previous);
}

std::vector<SystemCall> CRecordingSystemSeam::Calls() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy, so the caller can look through it while further calls are recorded.
    return m_calls;
}

bool CRecordingSystemSeam::WaitForCalls(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_lock);
    // The condition is also tested before waiting, so calls recorded earlier count and a wake-up
    // between them is not missed.
    return m_recorded.wait_for(lock, timeout, [this, count] { return m_calls.size() >= count; });
}

void CRecordingSystemSeam::SetAnswer(BOOL answer)
{
    std::lock_guard lock(m_lock);
    m_answer = answer;
}

void CRecordingSystemSeam::EndOwnProcess(UINT exitCode)
{
    SystemCall call;
    call.kind = SystemCall::Kind::EndOwnProcess;
    call.exitCode = exitCode;
    record(call);
}

BOOL CRecordingSystemSeam::EndProcess(DWORD processId)
{
    SystemCall call;
    call.kind = SystemCall::Kind::EndProcess;
    call.processId = processId;
    return record(call);
}

BOOL CRecordingSystemSeam::StartProgram(const CString& program, const std::vector<CString>& arguments,
                                        const CString& folder)
{
    SystemCall call;
    call.kind = SystemCall::Kind::StartProgram;
    call.target = program;
    call.arguments = arguments;
    call.folder = folder;
    return record(call);
}

// The refusal is left as it came; after a FALSE answer ShellExecute therefore reports NoOpener.
BOOL CRecordingSystemSeam::OpenDocument(const CString& target, const CString& folder, OpenerRefusal&)
{
    SystemCall call;
    call.kind = SystemCall::Kind::OpenDocument;
    call.target = target;
    call.folder = folder;
    return record(call);
}

BOOL CRecordingSystemSeam::record(SystemCall call)
{
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
    m_recorded.notify_all();
    return m_answer;
}

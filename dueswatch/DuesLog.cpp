/*
 * Stamps each message with the current time, then appends it to a log file opened for that one
 * call or writes it to the error stream.
 */
#include "dueswatch/DuesLog.h"

#include "basekit/CStringHelper.h"

#include <cstdio>
#include <fstream>

CString g_strWorkDir = ".";

void WriteLog(const CString& message)
{
    const CStringA bytes = ToGbk(CStringHelper::TimeToString(CTime::GetCurrentTime(), 1) + message);
    // Binary mode leaves the line ends the caller put into the message unchanged.
    std::ofstream file((g_strWorkDir + "/DuesWatch.Log").toStdString(), std::ios::binary | std::ios::app);
    file.write(bytes.GetString(), bytes.GetLength());
}

void TellConsole(const CString& message)
{
    const CString line = CStringHelper::TimeToString(CTime::GetCurrentTime(), 1) + " DuesWatch: " + message + "\n";
    std::fputs(line.toStdString().c_str(), stderr);
    std::fflush(stderr);
}

/*
 * Turns an image name into a program name and terminates the first of the user's own processes
 * that matches it. The result is TRUE whether or not anything was ended.
 */
#include "viewkit/KillPro.h"

#include "viewkit/ProcessTable.h"

namespace {

// The program file name an image name stands for; empty when it names none.
CString ProgramOfImageName(const CString& imageName)
{
    const CString extension = ".exe";
    // The length test also rejects ".exe" alone, which would leave an empty program name.
    if (imageName.FindOneOf("/\\") >= 0 || imageName.GetLength() <= extension.GetLength())
        return CString();
    if (imageName.Right(extension.GetLength()).CompareNoCase(extension) != 0)
        return CString();
    return imageName.Left(imageName.GetLength() - extension.GetLength());
}

}  // namespace

extern "C" BOOL KillPro(CString imageName)
{
    const CString program = ProgramOfImageName(imageName);
    if (program.IsEmpty())
        return TRUE;
    IProcessTable& table = GetProcessTable();
    for (const tagProcessEntry& process : table.OwnProcesses()) {
        if (process.fileName.CompareNoCase(program) == 0) {
            table.Terminate(process.id);
            break;
        }
    }
    return TRUE;
}

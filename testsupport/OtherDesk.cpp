// Another desk part-way through a save, for the tests of two desks at once
// (testsupport/OtherDesk.h): opens the account set of its connection text,
// begins a transaction and runs its statements in it, says "holding" on its
// output, and commits the given number of milliseconds later.
//
//     OtherDesk CONNECTION-TEXT MILLISECONDS STATEMENT...
//
// Exits 0 after the commit; otherwise says what failed and exits 1.

#include "platform/rowgate/RowGate.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

int Fail(const CString& what)
{
    std::printf("failed: %s\n", what.toStdString().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Fail("usage: OtherDesk CONNECTION-TEXT MILLISECONDS STATEMENT...");
    CAdoConnection connection;
    if (!CAdoUtil::Connect(connection, CString(argv[1])))
        return Fail(CAdoUtil::GetLastError(&connection));
    CTransactionGuard guard(&connection);
    for (int statement = 3; statement < argc; ++statement) {
        if (!CAdoUtil::ExecuteNonQuerySql(CString(argv[statement]), &connection))
            return Fail(guard.GetLastError());
    }
    std::printf("holding\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    if (!guard.Commit())
        return Fail(guard.GetLastError());
    return 0;
}

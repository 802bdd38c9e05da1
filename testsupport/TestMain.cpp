// The main of every test program: GoogleTest's own, and a test fails when it
// opens a message box or dialog while it holds a database transaction open.
#include "platform/afx/OpenTransactions.h"

#include <gtest/gtest.h>

namespace {

void FailTheTest(const CString& shown)
{
    ADD_FAILURE() << "shown while a database transaction is open: " << shown.toStdString();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    AfxSetTransactionWaitHandler(FailTheTest);
    return RUN_ALL_TESTS();
}

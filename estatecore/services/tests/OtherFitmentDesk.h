#pragma once
// Another collection desk writing a decoration while the test's form is open:
// the write runs in a child process with its own connection to the account
// set and is committed before the call returns. The test's default
// connection is let go for the child and opened again afterwards.

#include "basekit/CStringHelper.h"
#include "estatecore/core/Notice.h"
#include "estatecore/services/FitmentWrites.h"
#include "platform/rowgate/RowGate.h"
#include "testsupport/AccountSetFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// TRUE when the other desk connected and its write succeeded.
inline bool WriteAtOtherDesk(const std::function<Notice()>& write)
{
    const CString connectionText(ConnectionText("estate"));
    CAdoUtil::ReleaseConnection();
    const pid_t child = fork();
    if (child == 0)
        _exit(CAdoUtil::SetDefaultConnection(connectionText) && !write() ? 0 : 1);
    int status = 0;
    const bool done = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return CAdoUtil::SetDefaultConnection(connectionText) && done;
}

// The charges of application F1 of room R1 as another desk's form lists them
// from the charge row (none yet: every item 0), collected by operator OP9.
inline FitmentCharge ChargeListedAtOtherDesk()
{
    FitmentCharge charge{"F1", "R1", {}, {}, {}, "", "", "2024-05-01 08:00:00", "OP9", {}};
    CString columns;
    for (const FitmentItemColumns& item : kFitmentItemColumns)
        columns += CString(columns.IsEmpty() ? "" : ", ") + item.price + ", " + item.amount + ", " + item.count;
    CAdoRows rows;
    CAdoUtil::ReadRows("SELECT " + columns + " FROM CHARGE WHERE PID = 'R1' and ID = 'F1'", rows);
    charge.listed.found = !rows.empty();
    for (int i = 0; i < 7; ++i) {
        if (charge.listed.found) {
            charge.listed.prices[i] = rows[0][3 * i];
            charge.listed.amounts[i] = rows[0][3 * i + 1];
            charge.listed.counts[i] = rows[0][3 * i + 2];
        }
        charge.prices[i] = charge.listed.found ? charge.listed.prices[i] : "0";
        charge.amounts[i] = charge.listed.found ? charge.listed.amounts[i] : "0";
        charge.counts[i] = charge.listed.found ? charge.listed.counts[i] : "0";
    }
    return charge;
}

// That desk collects the item at a fixed amount.
inline FitmentCharge CollectedAtOtherDesk(int item, const CString& amount)
{
    FitmentCharge charge = ChargeListedAtOtherDesk();
    charge.prices[item] = "0";
    charge.amounts[item] = amount;
    charge.counts[item] = "1";
    long double total = 0;
    for (const CString& each : charge.amounts)
        total += CStringHelper::atold(each);
    charge.total = charge.received = CStringHelper::FormateFloat(total, -1);
    return charge;
}

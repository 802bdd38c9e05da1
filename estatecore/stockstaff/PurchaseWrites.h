#pragma once
// What the purchase applications form writes: applications and their lines,
// saved and deleted. Each function writes all of it in one transaction or
// nothing, and answers what to tell the operator: empty when written, a
// refusal, or the failure with the database's reason. A listed application
// or line is changed or deleted only while it is as the list read it (its
// values as stored, NULL read as ""): another desk's change, renumbering or
// delete meanwhile refuses the whole write.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// An application as the form holds it: number, subject, proposer,
// department, telephone, reason, application date, date wanted, date dealt.
struct PurchaseApplication {
    CString values[9];
    bool modify = false;          // the listed application is changed
    std::vector<CString> listed;  // its nine values as listed, when modified
};
// Refused without a number or a proposer, or when the number is taken.
Notice SavePurchaseApplication(const PurchaseApplication& application);
// Deletes the applications, each given by its nine values as listed, with their lines.
Notice DeletePurchaseApplications(const std::vector<std::vector<CString>>& listed);

// A line of an application as the form holds it: code, name, quantity, unit
// price, sum, provider, remark, passed, leader's opinion, taster, date examined.
struct PurchaseLine {
    CString values[11];
    CString applicationId;
    bool modify = false;          // the listed line is changed
    std::vector<CString> listed;  // its eleven values as listed, when modified
};
// Refused without a quantity or a provider, or when the application lists
// the code already.
Notice SavePurchaseLine(const PurchaseLine& line);
// Deletes the application's lines, each given by its eleven values as listed.
Notice DeletePurchaseLines(const CString& applicationId, const std::vector<std::vector<CString>>& listed);

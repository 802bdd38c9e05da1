#pragma once
// What the purchase applications form writes: applications and their lines,
// saved and deleted. Each function writes all of it in one transaction or
// nothing, and answers what to tell the operator: empty when written, a
// refusal, or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// An application as the form holds it: number, subject, proposer,
// department, telephone, reason, application date, date wanted, date dealt.
struct PurchaseApplication {
    CString values[9];
    bool modify = false;   // the listed application is changed
    CString listedNumber;  // its number as listed
};
// Refused without a number or a proposer, or when the number is taken.
Notice SavePurchaseApplication(const PurchaseApplication& application);
// Deletes the applications of those numbers with their lines.
Notice DeletePurchaseApplications(const std::vector<CString>& numbers);

// A line of an application as the form holds it: code, name, quantity, unit
// price, sum, provider, remark, passed, leader's opinion, taster, date examined.
struct PurchaseLine {
    CString values[11];
    CString applicationId;
    bool modify = false;  // the listed line is changed
    CString listedCode;   // its code as listed
};
// Refused without a quantity or a provider, or when the application lists
// the code already.
Notice SavePurchaseLine(const PurchaseLine& line);
// Deletes the application's lines of those codes.
Notice DeletePurchaseLines(const CString& applicationId, const std::vector<CString>& codes);

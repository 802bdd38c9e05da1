#pragma once
// What the decoration forms write: the application itself, its charges, its
// void, and the refund of its deposits with or without the end of the
// decoration.
// Each function writes all of it in one transaction or nothing, and answers
// what to tell the operator: empty when written, else the failure with its
// reason (a refusal is told as such a failure, with why on the second line).

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

// The columns of the application form, in the form's order: the ten edits
// from the owner's phone to the checker, then the check date.
extern const char* const kFitmentFormColumns[11];

// The application form of a room: the application it opened, its texts in
// the order of kFitmentFormColumns, and those columns as the form read them
// (a NULL read as "").
struct FitmentApplication {
    CString applyId;
    CString roomId;
    CString texts[11];
    CString listed[11];
    CString operatorId;
};

// The room's application in progress for the owner, made when there is none;
// "" when it could not be made.
CString OpenFitmentApplication(const CString& roomId, const CString& ownerId);
// Writes the form into the application it opened; refused when that
// application was voided or ended, or another desk changed the form's
// columns, since the form read them.
Notice SaveFitmentApplication(const FitmentApplication& form);

// The charge row of an application as the form listed it: whether there was
// one, and each item's price, amount and count as read.
struct ListedFitmentCharge {
    bool found = false;
    CString prices[7];
    CString amounts[7];
    CString counts[7];
};

// The charges of a room's application as the form shows them, each item's
// price, amount and area or count in the order of the form (owner deposit,
// construction deposit, rubbish removal, papers, pass card, pass card
// deposit, rubbish deposit).
struct FitmentCharge {
    CString applyId;
    CString roomId;
    CString prices[7];
    CString amounts[7];
    CString counts[7];
    CString total;
    CString received;
    CString chargeTime;
    CString operatorId;
    ListedFitmentCharge listed;
};
// The charge table's price, amount and count columns of each item, in that order.
struct FitmentItemColumns {
    const char* price;
    const char* amount;
    const char* count;
};
extern const FitmentItemColumns kFitmentItemColumns[7];

// Records the charges of the application under the first second from the
// charge's time that the room does not carry yet (FreeChargeTime), answered
// in chargeTime; refused when it was voided or ended meanwhile, or when
// another desk wrote its charge row since the form listed it.
Notice CollectFitmentCharge(const FitmentCharge& charge, CString& chargeTime);

// The application the charge form voids, as the form read it when it opened.
struct FitmentVoid {
    CString applyId;
    CString roomId;
    CString ownerId;
    CString listedSum;  // the collected total ([SUM])
};
// Voids the application and every bill printed for it while it is valid,
// nothing of it is paid back and its total is as the form read it; refused
// otherwise, with why.
Notice VoidFitment(const FitmentVoid& listed);

// The refund of a room's decoration deposits: each deposit's refunded amount
// and time (owner, construction, rubbish, pass card), and each deposit's paid
// and refunded amount as the form listed them.
struct DepositPayBack {
    CString applyId;
    CString roomId;
    CString listedPaid[4];
    CString listedRefunds[4];
    CString amounts[4];
    CString times[4];
    CString total;
    CString operatorId;
    bool refundsNow = false;  // a deposit is refunded in this run
};
// Writes the refund into the valid application; refused when it was ended or
// voided, or a deposit paid or paid back, since the form listed it.
Notice PayBackDeposits(const DepositPayBack& payBack);
// Ends the decoration: the valid application moves into its history row,
// which takes the refund; refused as the refund is.
Notice EndFitment(const DepositPayBack& payBack);

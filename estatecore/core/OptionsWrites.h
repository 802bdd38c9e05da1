#pragma once
// What the system options form writes: its settings, and the emptying of one
// group of tables, each all of it in one transaction or nothing.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

// The settings as the form holds them, with the warning switches as they were
// when it opened.
struct OptionsForm {
    CString weWarn;  // "TRUE" or "FALSE"
    CString otherChargeWarn;
    CString openedWeWarn;
    CString openedOtherChargeWarn;
    int digits = 0;
    CString maxSec;
    CString fitmentStyle;
    CString propName;
};

// Writes the switches the operator changed since opening, and the decimals,
// idle time, area basis and company name through the session. Every room is
// queued when a switch differs from its value at opening or the decimals
// change. A failure, with its reason, leaves the session with the values of
// the account set.
Notice SaveOptions(const OptionsForm& form);

// The groups of tables the form empties, one button each.
enum class TableGroup { Council, Employees, Graph, ChargeItems, MeterItems, Owners, Tenants, Records };

// Empties the group's tables. A group that what the rooms owe depends on
// (items, meters, owners, records) queues every room; emptying the records
// sets every property-fee start date back to its room's. Answers the failure
// with its reason, or an empty notice.
Notice ClearTables(TableGroup group);

// The whole queue of the arrears service becomes every room, in the caller's transaction.
void QueueEveryRoom();

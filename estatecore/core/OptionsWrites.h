#pragma once
// What the system options form writes: its settings, and the emptying of one
// group of tables, each all of it in one transaction or nothing.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

// The settings the form writes into config rows, as their stored texts.
struct OptionSettings {
    CString digits;        // the decimals amounts are rounded to, "2"
    CString maxSec;        // the idle time in seconds
    CString fitmentStyle;  // "BUILDAREA" or "USEAREA"
    CString propName;      // the company name
};

// The settings as the form holds them, with the warning switches and the
// settings as they were when it opened.
struct OptionsForm {
    CString weWarn;  // "TRUE" or "FALSE"
    CString otherChargeWarn;
    CString openedWeWarn;
    CString openedOtherChargeWarn;
    OptionSettings settings;
    OptionSettings opened;
};

// Writes the switches and settings the operator changed since opening, each
// setting only over the value the form opened with: one another desk changed
// meanwhile refuses the whole save. Every room is queued when a switch
// differs from its value at opening or the decimals change. Afterwards the
// session holds the values of the account set, whether written or not.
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

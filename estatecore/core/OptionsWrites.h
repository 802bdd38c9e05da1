#pragma once
// What the system options form writes: its settings, and the emptying of one
// group of tables, each all of it in one transaction or nothing.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

// The settings the form writes into config rows, as their stored texts.
struct OptionSettings {
    CString weWarn;  // the arrears warning switches, "TRUE" or "FALSE"
    CString otherChargeWarn;
    CString digits;        // the decimals amounts are rounded to, "2"
    CString maxSec;        // the idle time in seconds
    CString fitmentStyle;  // "BUILDAREA" or "USEAREA"
    CString propName;      // the company name
};

// The settings as the form holds them, as they were stored when it opened
// (or as it last saved them), and the warning switches when it opened.
struct OptionsForm {
    OptionSettings settings;
    OptionSettings opened;
    CString weWarnAtOpening;
    CString otherChargeWarnAtOpening;
};

// Writes the settings the operator changed, each only over the value the
// form opened with: one another desk changed meanwhile refuses the whole
// save. Every room is queued when a switch differs from its value at opening
// or the decimals change. Afterwards the session holds the values of the
// account set, whether written or not.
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

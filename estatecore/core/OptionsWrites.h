#pragma once
// What the system options form writes besides its settings: the emptying of
// one group of tables, all of it in one transaction or nothing.

#include "estatecore/core/Notice.h"

// The groups of tables the form empties, one button each.
enum class TableGroup { Council, Employees, Graph, ChargeItems, MeterItems, Owners, Tenants, Records };

// Empties the group's tables. A group that what the rooms owe depends on
// (items, meters, owners, records) queues every room; emptying the records
// sets every property-fee start date back to its room's. Answers the failure
// with its reason, or an empty notice.
Notice ClearTables(TableGroup group);

// The whole queue of the arrears service becomes every room, in the caller's transaction.
void QueueEveryRoom();

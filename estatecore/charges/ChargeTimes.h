#pragma once
// The time a collection's rows are written under, so that each collection of
// a room gets a receipt of its own.

#include "platform/afx/CString.h"

#include <vector>

// The time a collection of these rooms (or a client's number) is written
// under: from, or the first second after it that no row of theirs carries
// which a receipt or refund note finds by room and time (fee, reading,
// periodic and one-off rows, purchases, non-business fees, deposits and their
// refunds, refunds, fitment fees and the statistics row). A bill is one room
// and one time, so each collection gets a receipt of its own. Called inside
// the collection's transaction, whose write lock keeps the second free until
// the commit.
CString FreeChargeTime(const CString& from, const std::vector<CString>& rooms);

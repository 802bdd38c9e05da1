#pragma once
// What the meter numbers form writes: the numbers printed on the room meters
// (WATANDELENUM.wenum), all of the list in one transaction or nothing. No two
// meters share a number.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// A listed room meter with the number typed for it, "" for none.
struct MeterNumber {
    CString id;  // of its WATANDELENUM row
    CString room;
    CString charge;
    CString number;
    CString listed;  // the number as the list read it
};

// Whether a meter other than the one with the id has the number.
bool MeterNumberTaken(const CString& number, const CString& id);

// Writes every listed number. Refused, with nothing written, when a number is
// another meter's once the list is written (taken gives the positions of its
// lines) or a listed meter is gone or holds another number than the list read.
Notice SaveMeterNumbers(const std::vector<MeterNumber>& numbers, std::vector<size_t>& taken);

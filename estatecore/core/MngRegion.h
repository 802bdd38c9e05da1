#pragma once
// The management office's data in the config table: number, name, manager,
// telephone, address and remark, and its id at the head office.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <array>

struct MngRegionData {
    CString number;   // MRNum
    CString name;     // MRName
    CString manager;  // Mgr
    CString phone;    // MRTel
    CString place;    // MRPlace
    CString remark;   // MRRemark
};

MngRegionData LoadMngRegion();
// Refuses an empty number or name; otherwise stores the six values over
// those the form opened with, marks the office for sending to the head
// office again, and creates its MRID once: all of it, or nothing and the
// failure is reported, or the refusal when a value was changed meanwhile.
Notice SaveMngRegion(const MngRegionData& data, const MngRegionData& opened);

#pragma once
// What the vehicle register writes (CARINFO), from values and without a
// window. A change replaces the vehicle's row by a new one, and only while
// the row is as the list read it.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// The vehicle's columns in list order, as the register lists and writes them.
extern const char* const kVehicleColumns[17];

struct VehicleForm {
    std::vector<CString> values;  // the seventeen values in list order
    CString ownerId;              // the owner picked in this add or change, "" for none
    // The vehicle changed, as listed: the condition that finds it only while
    // it is as the list read it (ListedRowCondition), its plate, and its name
    // in a refusal (车辆“京A10001”); an empty condition adds a vehicle.
    CString listed;
    CString listedPlate;
    CString rowName;
};

// In one transaction: refused when another vehicle has the plate (a change
// may keep its own); a change
// deletes the listed row, keeping its owner unless another was picked, and
// is refused, keeping nothing, when the row is no longer as listed; then the
// vehicle is inserted under a new id.
Notice SaveVehicle(const VehicleForm& form);

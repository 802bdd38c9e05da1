/*
 * Holds one estate id for the whole process, empty until first set.
 */
#include "estatecore/estate/ChosenEstate.h"

namespace {

CString& Chosen()
{
    static CString id;
    return id;
}

}  // namespace

void SetChosenEstate(const CString& id)
{
    Chosen() = id;
}

CString ChosenEstate()
{
    return Chosen();
}

#include "estatecore/estate/RoomDialogs.h"

void RunChargeDesk(const CString&, int) {}

CString RunRoomHub(const CString&, int, int)
{
    return CString();
}

void RunFitmentApply(const CString&) {}
void RunDepositPayBack(const CString&) {}
void RunReadingInput(const CString&) {}
void RunOtherChargeInput(const CString&) {}
void RunRefundment(const CString&) {}
void RunChargeHistory(const CString&) {}
void RunChargePayBack(const CString&) {}
void RunToolbarDialog(const CString&) {}

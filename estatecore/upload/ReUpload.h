#pragma once
// Flags the rows of one kind of data for another upload to the head office
// (isup, or risup for refunds of deposits and fitments, back to 0).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The kinds in the order the re-upload dialog offers them.
extern const char* const kReUploadKinds;

// The caption of the pattern box for the kind, and whether the kind takes dates.
CString PatternCaption(const CString& kind);
bool KindTakesDates(const CString& kind);

// Flags the kind's rows whose key matches the LIKE pattern and whose date
// lies from first to last (texts compared as texts), each condition left out
// when empty; all in one transaction. A kind not offered flags nothing.
BOOL FlagForUpload(const CString& kind, const CString& pattern, const CString& first, const CString& last);

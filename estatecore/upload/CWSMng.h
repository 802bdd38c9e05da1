#pragma once
// The upload manager: flags rows of the account set for another upload to the
// head office (isup back to 0), and writes request files for the head office's
// web service into request/pending.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CWSMng {
public:
    CWSMng() = default;
    CWSMng(const CWSMng&) = delete;
    CWSMng& operator=(const CWSMng&) = delete;
    virtual ~CWSMng() = default;

    static CWSMng* GetWSMng();

    // Flagging by key field: "id" and "pid" compare equal, "num" and "name"
    // match as LIKE patterns given by the caller; an empty value or a field
    // the table does not accept flags every row. The int arguments are unused.
    BOOL UpArea(CString field, CString value);
    BOOL UpBuildInfo(CString field, CString value, int unused = 0);
    BOOL UpCellInfo(CString field, CString value, int unused = 0);
    BOOL UpRoomInfo(CString field, CString value);
    BOOL UpPark(CString field, CString value, int unused = 0);
    BOOL UpParkPart(CString field, CString value, int unused = 0);
    BOOL UpCarBarn(CString field, CString value, int unused = 0);
    void UpOwnerInfo(CString field, CString value, CString kind, int unused = 0);
    void UpClientInfo(CString field, CString value);

    // Flagging by a LIKE pattern and a date range, each part skipped when empty.
    BOOL UpDanJu(CString pattern, CString first, CString last, CString unused = "");
    BOOL UpZuoFeiBill(CString pattern, CString first, CString last);
    BOOL UpNBFee(CString pattern, CString first, CString last);
    BOOL UpNBBackFee(CString pattern, CString first, CString last);

    // Asks the upload service to register the management office again.
    BOOL UpGlcInfo();
    BOOL UpCarInfo(CString unused);

    // The id and owner of the room numbered num; both untouched when there is none.
    void GetRoomInfo(CString& ownerId, CString& roomId, CString num);
};

#pragma once
// The upload manager: flags rows of the account set for another upload to the
// head office (isup back to 0), and writes request files for the head office's
// web service into request/pending.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <array>

// The content of one XML request: value k of item j is itemValues[100 * j + k].
struct tagWsInfo {
    static constexpr int kMaxFields = 100;
    static constexpr int kMaxItems = 5;

    std::array<CString, kMaxFields> commonNames;
    std::array<CString, kMaxFields> commonValues;
    std::array<CString, kMaxFields> itemNames;
    std::array<CString, kMaxFields * kMaxItems> itemValues;
    int commonCount = 0;
    int itemFieldCount = 0;
    int itemCount = 0;
};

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
    BOOL UpOwnerInfo(CString field, CString value, CString kind, int unused = 0);
    BOOL UpClientInfo(CString field, CString value);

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

    // The process's time stamp (14 digits, taken at the first call) and the
    // running number of request files named so far.
    CString GetTimes();
    int GetCount() const { return m_count; }

    // Writes one XML request enciphered into request/pending/<prefix><stamp><count>.req:
    // 1 when written or when there is nothing to write (upload off, no item),
    // 0 without a service address.
    static int SendData(CString prefix, tagWsInfo info);
    static void CreateXML(const tagWsInfo& info, xercesc::DOMElement* root, xercesc::DOMDocument* document);
    // One item's request from comma-separated attribute names and their values.
    int UpCommInfo(CString commonNames, const CStringArray& commonValues, CString itemNames,
                   const CStringArray& itemValues, CString prefix, int commonCount, int itemFieldCount);

    // Writes SQL statements enciphered into request/pending/<stamp><count>s.sql.
    static void CreateUpLoadSql(CString sql);
    // Each row of query as a delete-and-insert of the head-office table,
    // flagging the row's children when cascade is set; 0 when the table or a
    // column is not a plain name.
    int UpComm(CString query, CString columns, int columnCount, CString table, int cascade, CString childKind);

private:
    // A base name for a new request whose file <base><extension> is now ours
    // in request/pendingcharge and free in request/pending.
    CString ReserveName(const CString& prefix, const CString& suffix, const CString& extension);
    // Moves a finished request into request/pending without replacing a file
    // there, taking a further name on a clash; a failed move leaves it in place.
    void Publish(CString base, const CString& prefix, const CString& suffix, const CString& extension);

    CString m_times;
    int m_count = 0;
};

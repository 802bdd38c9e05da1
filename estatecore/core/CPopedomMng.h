#pragma once
// The session of the logged-in operator: who he is, his role, the account
// set's settings cached at login, and his rights on modules and cells.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CPopedomMng {
public:
    // Kinds of place a cell right is asked for.
    enum { CellOrPark = 1104, Room = 1105, CarSpace = 1106 };

    CPopedomMng() = default;
    CPopedomMng(const CPopedomMng&) = default;
    CPopedomMng& operator=(const CPopedomMng&) = default;
    virtual ~CPopedomMng() = default;

    static CPopedomMng* GetPopedomMng();

    // Fills the session at login and reloads the cached settings.
    void SetInfo(CString name, CString password, CString userName, CString popedom, void* otherInfo);

    CString GetName() const { return m_name; }
    CString GetUserNameA() const { return m_userName; }
    CString GetPassWord() const { return m_password; }
    CString GetPopedom() const { return m_popedom; }
    void* GetOtherInfo() const { return m_otherInfo; }
    void SetName(CString name) { m_name = name; }
    void SetUserName(CString userName) { m_userName = userName; }
    void SetPassWord(CString password) { m_password = password; }
    void SetPopedom(CString popedom) { m_popedom = popedom; }
    void SetOtherInfo(void* otherInfo) { m_otherInfo = otherInfo; }

    // The operator's row id, read from the database on every call.
    CString GetID() const;
    // The value of a config key, read from the database on every call.
    CString GetValue(CString key) const;

    // The role's right on a module: graph 0 asks the menu list, else the graph list.
    BOOL HavePopedom(CString moduleName, int graph) const;
    // The operator's right ("L" view, "E" edit) on a place of kind 1104, 1105 or 1106.
    BOOL HavePopedom(CString num, CString right, UINT kind) const;

    // "All rooms" as the room queue takes it, in the two texts its writers
    // were given: the pattern "%%" after a change of charge or meter items, a
    // clone's fee settings or a bill's details, the queue's own mark "%" after a
    // change of warnings or of many rooms' charges at once. The arrears service
    // computes every room for either.
    static constexpr const char* kAllRoomsPattern = "%%";
    static constexpr const char* kAllRoomsMark = "%";

    // Queues a room (or a pattern of rooms) for the arrears service; FALSE
    // when the queue could not be written. Inside the transaction of the
    // write that changed what the room owes, so that both are kept or neither.
    BOOL UpdateRoom(CString room) const;
    // Queues in one append the rooms whose numbers the query reads (first
    // column), every room when their list is longer than the queue keeps;
    // TRUE when it reads none. Inside the write's transaction, as UpdateRoom.
    BOOL UpdateRooms(const CString& numbersQuery) const;
    // The statement UpdateRoom runs, for a write that gathers its statements
    // first: rooms is a number, a pattern, a comma list of numbers or all rooms.
    static CString RoomQueueStatement(CString rooms);
    // The comma list of the numbers the query reads now; "" for none.
    static CString RoomList(const CString& numbersQuery);

    int GetDigit() const { return m_digit; }
    int GetMaxSec() const { return m_maxSec; }
    CString GetFitmentStyle() const { return m_fitmentStyle; }
    int GetPropID() const { return m_propId; }
    CString GetPropName() const { return m_propName; }
    CString GetChargeState() const { return m_chargeState; }
    CString GetBelongState() const { return m_belongState; }
    BOOL GetIsChargeAll() const { return m_isChargeAll; }
    BOOL GetIsUpdate() const { return m_isUpdate; }
    CString GetURL() const { return m_url; }
    CString GetChargeURL() const { return m_url + "ChargeDataAccess"; }
    CString GetReChargeURL() const { return m_url + "SendBackChargeDataAccess"; }
    BOOL CheckNetWork() const { return TRUE; }

    // Each setter writes the config row when the value changes; the cache
    // follows only when the database took the value.
    void SetDigit(int digit);
    void SetMaxSec(CString maxSec);
    void SetFitmentStyle(CString style);
    void SetChargeState(CString state);
    void SetBelongState(CString state);
    void SetPropName(CString name);

    int GetEdit() const { return m_edit; }
    void SetEdit(int edit) { m_edit = edit; }
    int GetChangeState() const { return m_change; }
    void SetChange(int change) { m_change = change; }
    int GetRestoreState() const { return m_restore; }
    void SetRestoreState(int restore) { m_restore = restore; }

    static CPopedomMng m_popedomMng;

private:
    BOOL UpdateConfig(const char* key, const CString& value) const;
    void SetCachedText(const char* key, CString& cache, const CString& value);

    CString m_name;
    CString m_userName;
    CString m_password;
    CString m_popedom;
    void* m_otherInfo = nullptr;
    int m_edit = 0;
    BOOL m_isUpdate = FALSE;
    CString m_url;
    int m_digit = 1;
    CString m_fitmentStyle = "BUILDAREA";
    int m_propId = 0;
    CString m_propName;
    int m_maxSec = 0;
    CString m_chargeState;
    CString m_belongState = "NAME";
    int m_change = 0;
    BOOL m_isChargeAll = FALSE;
    int m_restore = 0;
};

// The operator's session, as every window and write asks for it.
inline CPopedomMng& Session()
{
    return *CPopedomMng::GetPopedomMng();
}

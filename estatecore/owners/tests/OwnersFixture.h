#pragma once
// The estate of the estate tests ("A01-3-1" with rooms 0101 and 0102), the
// operator allowed to view and edit its cell, logged in with the seeded
// administrators' role: OwnersAccountSet for the tests without a window,
// OwnersFixture with the estate tests' dialog driving.

#include "estatecore/estate/tests/EstateFixture.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDateTime>

class OwnersAccountSet : public EstateAccountSet {
protected:
    void SetUp() override
    {
        EstateAccountSet::SetUp();
        Run("update estate set type = '小区' where id = 'E1';"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P2', '0', '12', 'C1', 'E')");
        LogInAdmin(kAdminRole);
    }

    static constexpr const char* kAdminRole = "40698C7A188B97BC4C32D8DD0B27B9E9";
    static constexpr const char* kRoom = "A01-3-1-0101";
    // What another desk does meanwhile to the holder of kRoom.
    static constexpr const char* kHolderMovedOut =
        "update room set ownerid = '', isbelong = '否' where num = 'A01-3-1-0101'";
    static constexpr const char* kOtherHolderMovedIn =
        "insert into ownerinfo (id, pid, name) values ('O2', '0', '李四'); update room set ownerid = 'O2' where "
        "num = 'A01-3-1-0101'";
    static constexpr const char* kHolderRenamed = "update ownerinfo set name = '张三丰' where id = 'O1'";
    // What the registration of room 0101 says to each of them.
    static constexpr const char* kRegistrationHolderMoved =
        "房间A01-3-1-0101的业主已经变更，可能是其他操作员刚刚处理过。\n本次登记没有保存，请重新查找。";
    static constexpr const char* kRegistrationHolderChanged =
        "房间A01-3-1-0101的业主资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次登记没有保存，请重新查找。";

    // A room held by the individual owner O1 since 2024-01-01.
    static void GiveRoomAnOwner(const char* room = kRoom)
    {
        CString sql;
        sql.Format("insert into ownerinfo (id, pid, name, belongdate, receivedate, photo) "
                   "values ('O1', '0', '张三', '2024-01-01', '2023-12-01', 'p.jpg');"
                   "update room set ownerid = 'O1', isbelong = '是' where num = '%s'",
                   room);
        Run(sql);
    }

    // A room held by the company K1 (contract from 2024-03-01).
    static void GiveRoomACompany(const char* room = kRoom)
    {
        CString sql;
        sql.Format("insert into companyinfo (id, pid, name, bpactdate, epactdate, roomid) "
                   "values ('K1', '0', '甲公司', '2024-03-01', '2026-02-28', '%s');"
                   "update room set ownerid = 'K1', usetype = '商用' where num = '%s'",
                   room, room);
        Run(sql);
    }

    // One item of each category that starts from the holder date, assigned to the room.
    static void AssignCharges(const char* room = kRoom)
    {
        CString sql;
        sql.Format(
            "insert into chargeitem (id, pid, name, chargetype, btime) values ('I2', '0', '暖气费', '采暖费', '2024-11-15');"
            "insert into usercharge (id, pid, roomid, chargetype, style) values ('U1', '0', '%s', '卫生费', '周期性费用');"
            "insert into usercharge (id, pid, roomid, chargetype, style) values ('U2', '0', '%s', '暖气费', '采暖费');"
            "insert into usercharge (id, pid, roomid, chargetype, style) values ('U3', '0', '%s', '物业费', '物业费');"
            "insert into usercharge (id, pid, roomid, chargetype, style) values ('U4', '0', '%s', '停车费', '其它费用')",
            room, room, room, room);
        Run(sql);
    }

    static void RefuseWrites(const char* table)
    {
        CString sql;
        sql.Format("create trigger refuse_%s before update on %s begin select raise(abort, 'refused'); end;"
                   "create trigger refuse_insert_%s before insert on %s begin select raise(abort, 'refused'); end",
                   table, table, table, table);
        Run(sql);
    }

    static std::string Today() { return CStringHelper::TimeToString(CTime::GetCurrentTime(), 0).toStdString(); }
};

class OwnersFixture : public OwnersAccountSet, public EstateDialogs {
protected:
    static bool Visible(CWnd& wnd) { return wnd.IsWindowVisible() != FALSE; }
    static void PickDate(CDialog& dialog, int id, int year, int month, int day)
    {
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))
            ->PickDateTime(QDateTime(QDate(year, month, day), QTime(0, 0)));
    }
};

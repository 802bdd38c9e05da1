#pragma once
// The estate of the charge tests with what collection needs beside it: the
// operator's full name, charge items of every kind, a company holding room
// A01-3-1-0102 and a car space of owner O1: RefundAccountSet for the tests
// without a window, RefundFixture with the charge tests' dialog driving.

#include "estatecore/charges/tests/ChargeFixture.h"

#include "estatecore/collection/ChargeRefunds.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/CTime.h"

#include <vector>

class RefundAccountSet : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        CPopedomMng::GetPopedomMng()->SetName("admin");
        Run("update room set buildarea = '80', usearea = '60' where id = 'R1';"
            "update room set ownerid = 'K1' where id = 'R2';"
            "insert into companyinfo (id, name, roomid) values ('K1', '华星公司', 'A01-3-1-0102');"
            "update ownerinfo set roomid = 'A01-3-1-0101' where id = 'O1';"
            "insert into chargeitem (id, name, chargetype, unitprice, countunit) values "
            "('I1', '物业管理费', '物业费', '1.5', '平方米'), ('I2', '卫生费', '周期性费用', '10', '户'), "
            "('I3', '暖气费', '采暖费', '20', '平方米');"
            "insert into waterchargeitem (id, chargename, type, unitprice, stop) values "
            "('W1', '冷水', '水表', '2.5', 0), ('W2', '照明电', '电表', '0.5', 0);"
            "insert into carbarn (id, num, name, ownerid) values ('CB1', 'P-01', 'A车位', 'O1');"
            "insert into carchargeitem (id, carid, unprice, name) values ('CC1', 'P-01', '100', '车位费')");
    }

    // Room 0101 paid a property month and a month of its car space in
    // March, room 0102 cold water in July.
    static void SeedRoomCharges()
    {
        Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style) "
            "values ('P1', '0', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-05 10:00:00', '物业费'), "
            "('P2', 'P-01', '车位费', 'A01-3-1-0101', '2024', '04', '100', '2024-03-05 10:00:00', '车位费');"
            "insert into watandele (id, roomid, name, charge, chargetime, state) values "
            "('M1', 'A01-3-1-0102', '冷水', '25', '2024-07-01 09:00:00', '已收')");
    }
    // Those charges as a list shows them.
    static std::vector<ListedCharge> RoomCharges()
    {
        return {{"P1", "A01-3-1-0101", "张三", "物业管理费", "1.5", "120", "2024-03-05 10:00:00", "2024-03"},
                {"P2", "A01-3-1-0101", "张三", "A车位车位费", "100", "100", "2024-03-05 10:00:00", "2024-04"},
                {"M1", "A01-3-1-0102", "华星公司", "冷水", "2.5", "25", "2024-07-01 09:00:00", ""}};
    }

    // Years before and after the current one, as texts.
    static std::string Year(int offset) { return std::to_string(CTime::GetCurrentTime().GetYear() + offset); }
};

class RefundFixture : public RefundAccountSet, public ChargeDialogs {};

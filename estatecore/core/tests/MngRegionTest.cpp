/*
 * Checks how the management office's record is saved to and loaded from name/value rows of the
 * config table. The first save has to create the MRID row, a later one has to keep it, and a
 * refused save has to leave the table without one.
 */
#include "AccountSetFixture.h"

#include "estatecore/core/MngRegion.h"

#include <QRegularExpression>

namespace mng_region_test {

using MngRegionTest = AccountSetFixture;

TEST_F(MngRegionTest, SavedTwiceOnAFreshAccountSetMakesOneOfficeId)
{
    // The apostrophe in the last value would end an SQL literal early if it went into a statement
    // as it stands, so reading it back unchanged shows that it is handled.
    const MngRegionData data{"M01", "第一管理处", "王经理", "123", "北路1号", "O'Brien"};
    EXPECT_FALSE(SaveMngRegion(data, {}));
    const CString officeId = Value("select va from config where name = 'MRID'");
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(officeId.toQString()).hasMatch()) << officeId;

    // Moves the flag off '0' so that the second save can be seen to write it back.
    Run("update config set va = '1' where name = 'isup'");
    EXPECT_FALSE(SaveMngRegion(data, data));
    EXPECT_EQ(Value("select count(*) from config where name = 'MRID'"), CString("1"));
    EXPECT_EQ(Value("select va from config where name = 'MRID'"), officeId);
    EXPECT_EQ(Value("select va from config where name = 'isup'"), CString("0"));

    const MngRegionData loaded = LoadMngRegion();
    EXPECT_EQ(loaded.number, data.number);
    EXPECT_EQ(loaded.name, data.name);
    EXPECT_EQ(loaded.manager, data.manager);
    EXPECT_EQ(loaded.phone, data.phone);
    EXPECT_EQ(loaded.place, data.place);
    EXPECT_EQ(loaded.remark, data.remark);
}

TEST_F(MngRegionTest, NumberAndNameAreRequired)
{
    EXPECT_EQ(SaveMngRegion({"", "名称", "", "", "", ""}, {}).text, CString("管理处编号不能为空"));
    EXPECT_EQ(SaveMngRegion({"M01", "", "", "", "", ""}, {}).text, CString("管理处名称不能为空"));
    EXPECT_EQ(Value("select va from config where name = 'MRNum'"), CString(""));
    EXPECT_EQ(Value("select count(*) from config where name = 'MRID'"), CString("0"));
}

}  // namespace mng_region_test

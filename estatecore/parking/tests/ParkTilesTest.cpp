#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/parking/CParksWnd.h"

#include <QPixmap>

#include <memory>

namespace {

class ParkTilesTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        host = MakeHost(800, 600);
        Run("insert into estate (id, pid, number, name, type) values ('E1', '0', 'A01', '花园小区', '住宅');"
            "insert into parks (id, pid, num, name, type) values ('G1', 'E1', 'A01-P', '南停车场', '停车场');"
            "insert into parks (id, pid, num, name, type) values ('G2', 'E1', 'A01-Q', '北停车场', '停车场');"
            "insert into graphcell (id, pid, celltype, entityid, l, t, w, h) values "
            "('T2', 'E1', 'ParksWnd', 'G2', '300', '100', '120', '120')");
    }
    void TearDown() override
    {
        host.reset();
        StructureFixture::TearDown();
    }
    std::unique_ptr<CWnd> host;
};

TEST_F(ParkTilesTest, AnEstateWithoutBuildingsShowsItsParkGroupsAsParkPictures)
{
    CGropuCell picture("E1", 1, host.get(), nullptr, CPoint(0, 0));
    ASSERT_EQ(picture.GetCellCount(), 2);
    for (int index = 0; index < 2; ++index) {
        auto* tile = dynamic_cast<CParksWnd*>(picture.GetCellAt(index));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetCellType(), CString("ParksWnd"));
        EXPECT_EQ(tile->GetNodeType(), 11);
        const CRect stored = tile->GetStoredRect();
        if (tile->GetEntityID() == "G2") {
            // A stored place wins.
            EXPECT_EQ(stored, CRect(300, 100, 420, 220));
            EXPECT_EQ(tile->GetName(), CString("北停车场"));
        } else {
            // Unplaced: a 120-pixel square standing on the view's lower edge.
            EXPECT_EQ(stored.Size(), CSize(120, 120));
            EXPECT_EQ(tile->GetNumber(), CString("A01-P"));
        }
    }
    picture.ShowWindow(SW_SHOW);
    for (int index = 0; index < 2; ++index)
        picture.GetCellAt(index)->ShowWindow(SW_SHOW);
    QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
    EXPECT_TRUE(picture.widget()->grab().save(ESTATE_TEST_BIN "/screenshots/ParksPicture.png"));
}

}  // namespace

/*
 * Prepares an account set by plain SQL, so a test can state its structure in a few calls. The
 * set-up logs in under a role row without rights; the grant helpers then rewrite that row or add a
 * cell right. Seeding writes to the tables and tells no window, so tests seed before opening a
 * view or notify the view afterwards.
 */
#pragma once
// Dialogs, views and tiles of the estate structure on a fresh account set,
// with helpers that seed estates, buildings, cells and rooms and give the
// logged-in operator graph and cell rights.

#include "estatecore/core/tests/DialogFixture.h"

#include "platform/afx/win/WinStyles.h"
#include "platform/afx/win/Wnd.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <memory>

class StructureFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The three right columns start empty, so a test grants what it needs and can check
        // refusals without further work.
        Run("insert into popedom (id, pid, name, menuID, estateid, graphID) values ('role', '0', 'r', '', '', '')");
        LogInAdmin("role");
    }

    // The role's graph rights by their names ("编辑图层", "收费", "退押金").
    static void GrantGraph(std::initializer_list<const char*> names)
    {
        // Builds a list with a trailing comma, so ids 5 and 7 become "5,7,". The update replaces
        // the earlier list, and an empty argument list takes the graph rights away.
        CString ids;
        for (const char* name : names)
            ids += Value(CString("select id from popedommodule where mngname = '") + name + "'") + ",";
        Run("update popedom set graphID = '" + ids + "' where id = 'role'");
    }
    static void GrantMenu(const char* name)
    {
        // Replaces the menu rights with a single id, without the trailing comma of the graph list;
        // a name that matches no module row stores NULL.
        Run(CString("update popedom set menuID = (select id from popedommodule where mngname = '") + name +
            "') where id = 'role'");
    }
    // The operator's edit right on a cell (rooms included).
    static void GrantCell(const CString& cellId)
    {
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('" + cellId + "-e', '0', '12', '" +
            cellId + "', 'E')");
    }

    static void AddEstate(const CString& id, const CString& name, const CString& type, const CString& number)
    {
        Run("insert into estate (id, pid, number, name, place, bamount, type) values ('" + id + "', '0', '" + number +
            "', '" + name + "', '东区', '1', '" + type + "')");
    }
    static void AddBuilding(const CString& id, const CString& estateId, const CString& num, const CString& name,
                            int floors, const CString& type = "多层")
    {
        // The one argument num fills both the num and the number column.
        CString sql;
        sql.Format(
            "insert into building (id, pid, num, number, name, type, flooramount) values ('%s', '%s', '%s', '%s', "
            "'%s', '%s', '%d')",
            id, estateId, num, num, name, type, floors);
        Run(sql);
    }
    static void AddParkGroup(const CString& id, const CString& estateId, const CString& name)
    {
        Run("insert into parks (id, pid, name, num, type) values ('" + id + "', '" + estateId + "', '" + name + "', '" +
            id + "', '停车场')");
    }
    static void AddCell(const CString& id, const CString& buildingId, const CString& num, const CString& name,
                        const CString& type)
    {
        Run("insert into cell (id, pid, num, name, type) values ('" + id + "', '" + buildingId + "', '" + num + "', '" +
            name + "', '" + type + "')");
    }
    static void AddRoom(const CString& id, const CString& cellId, const CString& num, const CString& name = CString())
    {
        // Without a name the room takes its number as its name.
        Run("insert into room (id, pid, num, name, color, usetype, isbelong) values ('" + id + "', '" + cellId +
            "', '" + num + "', '" + (name.IsEmpty() ? num : name) + "', '0,255,0', '自用', '否')");
    }
    // Rooms "<cell>-01" .. of a cell, ids "<cellId>r1" ...
    static void AddRooms(const CString& cellId, const CString& cellNum, int count)
    {
        // Names put two rooms on a floor: index 3 gives (3 + 1) / 2 = 2 and the name "203", index
        // 8 gives "408". For cell C1 numbered A-1-1, index 3 has the id C1r3 and the number
        // A-1-1-03.
        for (int index = 1; index <= count; ++index) {
            CString number;
            number.Format("%s-%02d", cellNum, index);
            CString id;
            id.Format("%sr%d", cellId, index);
            CString name;
            name.Format("%d%02d", (index + 1) / 2, index);
            AddRoom(id, cellId, number, name);
        }
    }

    // A shown child window of that size, for views and pictures (its
    // top-level window lives as long as the fixture).
    std::unique_ptr<CWnd> MakeHost(int width, int height)
    {
        // A second call replaces m_top and with it the parent of the host returned before, so a
        // test should work with one host at a time.
        m_top = std::make_unique<CWnd>();
        m_top->Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, width + 20, height + 20), nullptr, 0);
        m_top->ShowWindow(SW_SHOW);
        auto host = std::make_unique<CWnd>();
        host->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), m_top.get(), 0);
        return host;
    }

    static void SaveScreenshot(CWnd& window, const QString& name)
    {
        // The folder is made first, because saving a pixmap does not create missing directories.
        // ESTATE_TEST_BIN has to be a string literal, as it is joined to its neighbour by the
        // compiler.
        QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
        EXPECT_TRUE(window.widget()->grab().save(QString(ESTATE_TEST_BIN "/screenshots/%1.png").arg(name)));
    }

    // A stored tile place, as the operator leaves it after arranging a picture.
    static void Place(const CString& pid, const CString& cellType, const CString& entityId, int l, int t, int w, int h)
    {
        CString sql;
        // The row id joins picture and entity, so C1 in the picture of B1 becomes B1C1.
        sql.Format(
            "insert into graphcell (id, pid, celltype, l, t, w, h, entityid) values ('%s', '%s', '%s', '%d', '%d', "
            "'%d', '%d', '%s')",
            pid + entityId, pid, cellType, l, t, w, h, entityId);
        Run(sql);
    }

    static void Press(CWnd& tile, UINT message, int x, int y)
    {
        // Coordinates are relative to the tile. MAKELPARAM keeps 16 bits of each, so a negative
        // value such as -5000 survives when it is read back as signed.
        tile.SendMessage(message, MK_LBUTTON, MAKELPARAM(x, y));
    }

    std::unique_ptr<CWnd> m_top;
};

// Lets GoogleTest print the four edges when a rectangle comparison fails; it has to be in the
// namespace of CRect to be found.
inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

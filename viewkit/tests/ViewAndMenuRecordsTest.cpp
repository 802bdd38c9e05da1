/*
 * Checks how XML elements become view and menu records, how docking words and menu labels are
 * worked out, and what IMyViewCtrl does when a subclass overrides almost nothing. Each XML test
 * parses a document held in memory, picks an element under the root and passes it to the reader
 * under test. The parser owns the elements, so it is kept alive while they are read, whereas the
 * menu records are separate heap objects that the fixture deletes.
 */
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/MenuItemInfo.h"
#include "viewkit/MyViewInfo.h"
#include "viewkit/ViewKitXml.h"

#include "basekit/CXMLHelper.h"
#include "platform/rowgate/SqlText.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace view_and_menu_records_test {

using namespace xercesc;

// Parses a UTF-8 document; the parser owns the DOM.
std::unique_ptr<XercesDOMParser> Parse(const std::string& xml)
{
    // Xerces must be initialised before the parser is constructed.
    CXMLHelper::EnsureXmlLibrary();
    auto parser = std::make_unique<XercesDOMParser>();
    // The source only refers to the bytes of xml. That is enough because parsing ends before this
    // function returns.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "test");
    parser->parse(source);
    return parser;
}

// Looks at the direct children of the root and throws through at(0) if none has that name.
DOMElement* Child(XercesDOMParser& parser, const char* name)
{
    return viewkit::ChildElements(parser.getDocument()->getDocumentElement(), name).at(0);
}

TEST(ViewRecordsTest, ViewElementGivesItsRecordWithDllAppended)
{
    auto parser = Parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<root><Views>
  <View id="1" displayname="区域" ctrlname="CTreeMyView" hmodule="EstateCore" havetitle="TRUE"
        docking="左" width="200px" height="abc" listenerID="2||3"/>
  <Other/>
</Views></root>)");
    // Only elements with the given name are returned, so <Other/> and the whitespace between the
    // elements don't count.
    const std::vector<DOMElement*> views = viewkit::ChildElements(Child(*parser, "Views"), "View");
    ASSERT_EQ(views.size(), 1u);
    const tagMyViewInfo info = ReadMyViewInfo(views[0]);
    EXPECT_EQ(info.id, CString("1"));
    EXPECT_EQ(info.displayname, CString("区域"));
    EXPECT_EQ(info.ctrlname, CString("CTreeMyView"));
    EXPECT_EQ(info.hmodule, CString("EstateCore.dll"));
    EXPECT_EQ(info.havetitle, CString("TRUE"));
    // The list of ids stays one text here; it is not split at "||".
    EXPECT_EQ(info.listenerID, CString("2||3"));
    // The digits at the front count and the rest is dropped: "200px" gives 200, and "abc" has none
    // and gives 0.
    EXPECT_EQ(LeadingNumber(info.width), 200);
    EXPECT_EQ(LeadingNumber(info.height), 0);
    // Reading the record creates no control, so the pointer is still null.
    EXPECT_EQ(info.pViewCtrl, nullptr);
}

TEST(ViewRecordsTest, DockingWordsNameTheFourSides)
{
    // The whole word has to match: "右边" starts with the word for the right side and still gives
    // None.
    const std::pair<const char*, DockingSide> cases[] = {
        {"左", DockingSide::Left}, {"右", DockingSide::Right}, {"上", DockingSide::Top},    {"下", DockingSide::Bottom},
        {"中", DockingSide::None}, {"", DockingSide::None},    {"右边", DockingSide::None},
    };
    for (const auto& [word, side] : cases)
        EXPECT_EQ(DockingSideOfWord(word), side) << word;
}

class MenuRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parser = Parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<root><Menus>
  <Menu name="系统" id="1" pid="0" menutype="弹出" mnemonicsign="S"/>
  <Menu name="登录" id="2" pid="1" menutype="命令" commandid="1264" shortcutkey="Ctrl+L" mnemonicsign="L"
        receiver="EstateCore/CEnterDlg||change" bCheck="TRUE" bEnable="FALSE"/>
  <Note/>
  <Menu name="再登录" id="3" pid="1" menutype="命令" commandid="1264" receiver="Other/CSecond"/>
  <Menu name="零" id="4" pid="1" menutype="命令" commandid="01265" receiver="EstateCore/CZero"/>
</Menus></root>)");
        // Appends one heap record per Menu element, so the five children give four records because
        // <Note/> is passed over.
        ReadMenuItemInfos(Child(*m_parser, "Menus"), m_records);
    }
    // The list holds untyped pointers and doesn't own the records. The cast is needed so that
    // delete runs the destructor and frees the strings.
    void TearDown() override
    {
        while (!m_records.IsEmpty())
            delete static_cast<tagMenuItemInfo*>(m_records.RemoveHead());
    }

    std::unique_ptr<XercesDOMParser> m_parser;
    CPtrList m_records;
};

TEST_F(MenuRecordsTest, RecordsKeepEveryAttributeInDocumentOrder)
{
    // The test stops here on a wrong count, since the lookups below rely on the list having a
    // second record.
    ASSERT_EQ(m_records.GetCount(), 4);
    const auto* login = static_cast<tagMenuItemInfo*>(m_records.GetAt(m_records.FindIndex(1)));
    EXPECT_EQ(login->name, CString("登录"));
    EXPECT_EQ(login->pid, CString("1"));
    EXPECT_EQ(login->menutype, CString("命令"));
    EXPECT_EQ(login->shortcutkey, CString("Ctrl+L"));
    EXPECT_EQ(login->mnemonicsign, CString("L"));
    EXPECT_EQ(login->bCheck, CString("TRUE"));
    EXPECT_EQ(login->bEnable, CString("FALSE"));
    const auto* top = static_cast<tagMenuItemInfo*>(m_records.GetHead());
    // An attribute missing from the element is read as an empty string, not as an error.
    EXPECT_EQ(top->receiver, CString());
    EXPECT_EQ(top->commandid, CString());
}

TEST(MenuLabelTest, LabelAddsMnemonicAndShortcut)
{
    // The mnemonic goes in parentheses behind an ampersand, and the shortcut follows a tab.
    // Whichever is empty leaves out its own brackets or tab as well.
    EXPECT_EQ(MenuItemLabel("登录", "L", "Ctrl+L"), CString("登录(&L)\tCtrl+L"));
    EXPECT_EQ(MenuItemLabel("登录", "", "F2"), CString("登录\tF2"));
    EXPECT_EQ(MenuItemLabel("登录", "L", ""), CString("登录(&L)"));
    EXPECT_EQ(MenuItemLabel("登录", "", ""), CString("登录"));
}

// Supplies just the one override it needs to be created, so the calls in the test below reach the
// base class defaults.
class PlainViewCtrl : public IMyViewCtrl {
public:
    CWnd* GetParentGraph() override { return nullptr; }
};

TEST(ViewCtrlTest, DefaultsAcceptEverythingAndKeepToolbarItemsInOrder)
{
    PlainViewCtrl ctrl;
    EXPECT_EQ(ctrl.GetType(), CString());
    EXPECT_EQ(ctrl.CreateMyViewCtrl(nullptr), TRUE);
    EXPECT_EQ(ctrl.AddListener(0, &ctrl), TRUE);
    EXPECT_EQ(ctrl.SendMessageA(57665, nullptr), TRUE);
    // The checks below tie 1902 to the id, 3 to the image and 0x10001 to the state; the third
    // argument is not checked.
    ctrl.SetToolBarItem("刷新", 1902, 0, 3, 0x10001);
    ctrl.SetToolBarItem("保存", 1903, 1, 4, 0);
    tagToolBarInfo* info = ctrl.GetToolBarInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->pImageList, nullptr);
    ASSERT_EQ(info->items.GetCount(), 2);
    const auto* first = static_cast<tagToolBarItem*>(info->items.GetHead());
    EXPECT_EQ(first->text, CString("刷新"));
    EXPECT_EQ(first->id, 1902u);
    EXPECT_EQ(first->image, 3);
    EXPECT_EQ(first->state, 0x10001);
    // The second item is at the tail, so items are appended in the order of the calls.
    EXPECT_EQ(static_cast<tagToolBarItem*>(info->items.GetTail())->id, 1903u);
}

}  // namespace view_and_menu_records_test

/*
 * Reads back the files that CWSMng writes as upload requests: XML ones ending in .req and SQL ones
 * ending in s.sql, both left in request/pending. Login puts the switch and the server address into
 * config; a test then works out the next file name with NextName, sends something and deciphers
 * the file of that name. The name has to be taken before sending, since it contains the manager's
 * running count. Other tests make sure that nothing is written when the switch, the content or the
 * names rule it out.
 */
#include "basekit/CFileHelper.h"
#include "basekit/CXMLHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/upload/CWSMng.h"
#include "testsupport/AccountSetFixture.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/XMLString.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

namespace cws_mng_request_test {

namespace fs = std::filesystem;

CStringA FileBytes(const fs::path& path)
{
    // Binary mode keeps the enciphered bytes as they are; a file that can't be opened gives an
    // empty result.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Files(const char* folder)
{
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Text(const XMLCh* text)
{
    // transcode allocates the buffer, which must go back through Xerces' own release. It converts
    // to the local code page, which has to be UTF-8 for the Chinese texts to compare equal.
    char* utf8 = xercesc::XMLString::transcode(text);
    std::string result = utf8;
    xercesc::XMLString::release(&utf8);
    return result;
}

// "name=value ..." of an element's attributes, in the order given.
std::string Attributes(xercesc::DOMElement* element, const std::vector<std::string>& names)
{
    std::string text;
    // getAttribute gives an empty text for a missing attribute, which then shows as "name=".
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name + "=" +
                Text(element->getAttribute(CXMLHelper(name.c_str()).unicodeForm()));
    return text;
}

class CWSMngRequestTest : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        Login("TRUE");
    }

    // The rows IP, PORT and URLPRE end up in the request's url attribute; the settings are in
    // place before SetInfo is called.
    void Login(const char* isUpdate)
    {
        Run(std::string("update config set va = '") + isUpdate + "' where name = 'ISUPDATE'");
        Run("update config set va = '10.0.0.1' where name = 'IP'");
        Run("update config set va = '8080' where name = 'PORT'");
        Run("update config set va = '/ws' where name = 'URLPRE'");
        CPopedomMng::GetPopedomMng()->SetInfo("op", "", "op", "", nullptr);
    }

    // Predicts the name of a coming request, or with ahead = -1 the one just written. With prefix
    // P and a count of 5 that is P, the 14-character stamp and 5.req; ahead = 1 gives 6.req.
    static std::string NextName(const std::string& prefix, const std::string& suffix, int ahead = 0)
    {
        CWSMng* manager = CWSMng::GetWSMng();
        return prefix + manager->GetTimes().toStdString() + std::to_string(manager->GetCount() + ahead) + suffix;
    }

    static tagWsInfo TwoItems()
    {
        tagWsInfo info;
        info.commonNames[0] = "office";
        info.commonValues[0] = "东区";
        info.commonNames[1] = "count";
        info.commonValues[1] = "2";
        info.commonCount = 2;
        info.itemNames[0] = "id";
        info.itemNames[1] = "name";
        info.itemNames[2] = "money";
        // The second item's values begin at index 100, whatever the number of fields. The
        // characters &, < and ' are there to see that they survive the XML.
        const char* values[] = {"1", "a&b", "10.00", "2", "<c>", "'20'"};
        for (int k = 0; k < 3; ++k) {
            info.itemValues[k] = values[k];
            info.itemValues[100 + k] = values[3 + k];
        }
        // Index 3 lies in the first item's block but past its three fields, so it must not reach
        // the request.
        info.itemValues[3] = "beyond the field count";
        info.itemFieldCount = 3;
        info.itemCount = 2;
        return info;
    }

    // The deciphered request document of a ".req" file.
    static xercesc::DOMDocument* ReadRequest(xercesc::XercesDOMParser& parser, const std::string& name)
    {
        CStringA bytes = FileBytes(fs::path("request/pending") / name);
        // XML requests are converted with kPieceLength; the SQL requests further down are read
        // with -1.
        CFileHelper::ConverterKeyContent(CFileHelper::GetKey(), bytes, CFileHelper::kPieceLength);
        const std::string& xml = bytes.toStdString();
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "request");
        parser.parse(source);
        // The parser owns the document, so the caller's parser must live as long as the result is
        // used.
        return parser.getDocument();
    }
};

TEST_F(CWSMngRequestTest, NamesCarryThePrefixTimeStampAndOneRunningCount)
{
    const std::string xmlName = NextName("P", ".req");
    ASSERT_EQ(CWSMng::SendData("P", TwoItems()), 1);
    // Taken only now, since SendData has moved the count on.
    const std::string sqlName = NextName("", "s.sql");
    CWSMng::CreateUpLoadSql("delete from t where id = '1';");

    EXPECT_EQ(Files("request/pending"), (std::vector<std::string>{sqlName, xmlName}));  // sorted
    EXPECT_TRUE(Files("request/pendingcharge").empty());
    EXPECT_EQ(CWSMng::GetWSMng()->GetTimes().GetLength(), 14);
    // Position 1 skips the P; both names carry the same stamp.
    EXPECT_EQ(sqlName.substr(0, 14), xmlName.substr(1, 14));
}

TEST_F(CWSMngRequestTest, ARequestNeverReplacesAnotherWritersFile)
{
    // Another program started in the same second has one request waiting and
    // is writing the next one.
    fs::create_directories("request/pending");
    fs::create_directories("request/pendingcharge");
    // With a count of 5 the waiting file takes 5 and the one being written 6, each in its own
    // folder, so SendData has to heed both and settle on 7. The count is then 8, and ahead = -1
    // leads back to 7.
    const std::string waiting = NextName("P", ".req");
    const std::string writing = NextName("P", ".req", 1);
    std::ofstream("request/pending/" + waiting) << "waiting";
    std::ofstream("request/pendingcharge/" + writing) << "writing";

    ASSERT_EQ(CWSMng::SendData("P", TwoItems()), 1);

    EXPECT_EQ(FileBytes("request/pending/" + waiting).toStdString(), "waiting");
    EXPECT_EQ(FileBytes("request/pendingcharge/" + writing).toStdString(), "writing");
    const std::string ours = NextName("P", ".req", -1);
    EXPECT_EQ(Files("request/pending"), (std::vector<std::string>{waiting, ours}));
    EXPECT_NE(FileBytes("request/pending/" + ours).toStdString(), "waiting");
}

TEST_F(CWSMngRequestTest, TheXmlRequestHoldsTheCommonInfoAndEveryItem)
{
    const std::string name = NextName("W", ".req");
    ASSERT_EQ(CWSMng::SendData("W", TwoItems()), 1);

    xercesc::XercesDOMParser parser;
    xercesc::DOMDocument* document = ReadRequest(parser, name);
    ASSERT_NE(document, nullptr);
    xercesc::DOMElement* root = document->getDocumentElement();
    EXPECT_EQ(Text(root->getTagName()), "request");
    EXPECT_EQ(root->getAttributes()->getLength(), 1u);
    EXPECT_EQ(Attributes(root, {"url"}), "url=http://10.0.0.1:8080/ws/services/");

    std::vector<std::string> children;
    // Each child becomes one text of its tag, its number of attributes and the named ones; the
    // number reveals an attribute that shouldn't be there.
    for (xercesc::DOMElement* child = root->getFirstElementChild(); child; child = child->getNextElementSibling())
        children.push_back(Text(child->getTagName()) + " " + std::to_string(child->getAttributes()->getLength()) + " " +
                           Attributes(child, Text(child->getTagName()) == "item"
                                                 ? std::vector<std::string>{"id", "name", "money"}
                                                 : std::vector<std::string>{"office", "count"}));
    EXPECT_EQ(children,
              (std::vector<std::string>{"commonInfo 2 office=东区 count=2", "item 3 id=1 name=a&b money=10.00",
                                        "item 3 id=2 name=<c> money='20'"}));
}

TEST_F(CWSMngRequestTest, OneItemRequestFromNameLists)
{
    // The common name list is empty, so the request has no commonInfo although commonValues holds
    // a text; its only child is the item.
    CStringArray commonValues;
    commonValues.Add("x");
    CStringArray itemValues;
    itemValues.Add("1");
    itemValues.Add("甲");
    const std::string name = NextName("C", ".req");
    ASSERT_EQ(CWSMng::GetWSMng()->UpCommInfo("", commonValues, "id,name", itemValues, "C", 0, 2), 1);

    xercesc::XercesDOMParser parser;
    xercesc::DOMDocument* document = ReadRequest(parser, name);
    ASSERT_NE(document, nullptr);
    xercesc::DOMElement* root = document->getDocumentElement();
    xercesc::DOMElement* item = root->getFirstElementChild();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Text(item->getTagName()), "item");
    EXPECT_EQ(Attributes(item, {"id", "name"}), "id=1 name=甲");
    EXPECT_EQ(item->getNextElementSibling(), nullptr);
}

TEST_F(CWSMngRequestTest, NothingIsWrittenWithoutTheSwitchOrContent)
{
    // The first two rows count as switched off, the last two are switched on with nothing to send.
    // SendData answers 1 for all four, so a 1 doesn't prove that a file exists.
    struct Case {
        const char* isUpdate;
        int itemCount;
        const char* sql;
    } cases[] = {
        {"true", 1, "delete from t;"},  // the switch is exactly "TRUE"
        {"FALSE", 1, "delete from t;"},
        {"TRUE", 0, ";"},
        {"TRUE", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isUpdate) + " " + c.sql);
        Login(c.isUpdate);
        tagWsInfo info = TwoItems();
        info.itemCount = c.itemCount;
        EXPECT_EQ(CWSMng::SendData("P", info), 1);
        CWSMng::CreateUpLoadSql(c.sql);
        EXPECT_TRUE(Files("request/pending").empty());
    }
}

TEST_F(CWSMngRequestTest, TheSqlRequestReadsBackWithTheKey)
{
    const CString sql = "update room set name = '一号' where id = 'r1';";
    const std::string name = NextName("", "s.sql");
    CWSMng::CreateUpLoadSql(sql);

    CStringA bytes = FileBytes(fs::path("request/pending") / name);
    // The file must differ from the plain GBK text and give it back once converted with the key.
    EXPECT_NE(bytes.toStdString(), ToGbk(sql).toStdString());
    CFileHelper::ConverterKeyContent(CFileHelper::GetKey(), bytes, -1);
    EXPECT_EQ(FromGbk(bytes), sql);
}

TEST_F(CWSMngRequestTest, RowsBecomeDeleteAndInsertStatementsAndFlagTheirChildren)
{
    // The num stored for b1 is B'1, so the generated insert has to double the quote again.
    Run("insert into BUILDING (ID, PID, NUM, isup) values ('b1', '0', 'B''1', 1), ('b2', '0', 'B2', 1)");
    Run("insert into CELL (ID, PID, NUM, isup) values ('c1', 'b1', 'C1', 1), ('c2', 'b2', 'C2', 1),"
        " ('c3', 'b9', 'C3', 1)");
    const std::string name = NextName("", "s.sql");
    // Selected columns go to the named ones by position, so num ends up under code. The delete
    // stands before the insert, so an earlier row with that id makes way for the new one.
    EXPECT_EQ(CWSMng::GetWSMng()->UpComm("select id, num from BUILDING where id = 'b1'", "id, code", 2,
                                         "ZVPA_PM_BUILDING", 1, "cell"),
              1);

    CStringA bytes = FileBytes(fs::path("request/pending") / name);
    CFileHelper::ConverterKeyContent(CFileHelper::GetKey(), bytes, -1);
    EXPECT_EQ(FromGbk(bytes), CString("delete from ZVPA_PM_BUILDING where id = 'b1';"
                                      "insert into ZVPA_PM_BUILDING (id, code) values('b1','B''1');"));
    // Of the three cells only c1 lies under the building sent.
    EXPECT_EQ(Rows("select id from CELL where isup = 0 order by id"), std::vector<std::string>{"c1"});
}

TEST_F(CWSMngRequestTest, NamesThatAreNotPlainWriteNothing)
{
    // Table and column names stand unquoted in the statement, so a table name that isn't plain,
    // such a column list or an empty one must each be answered with 0.
    const char* const tables[][2] = {
        {"ZVPA_PM_BUILDING; drop table x", "id"},
        {"ZVPA_PM_BUILDING", "id) values(1); drop table x; --"},
        {"ZVPA_PM_BUILDING", ""},
    };
    // The select needs a row to find, or the missing file would say nothing about the names.
    Run("insert into BUILDING (ID, PID, NUM) values ('b1', '0', 'B1')");
    for (const auto& names : tables) {
        SCOPED_TRACE(names[0] + std::string(" / ") + names[1]);
        EXPECT_EQ(CWSMng::GetWSMng()->UpComm("select id from BUILDING", names[1], 1, names[0], 0, ""), 0);
    }
    EXPECT_TRUE(Files("request/pending").empty());
}

}  // namespace cws_mng_request_test

/*
 * Exports a hand-built choice to XML and checks the file both as raw bytes, for encoding and
 * escaping, and through the Xerces parser, for content. The tests fill the fixture's deques, put
 * pointers to their elements into the global choice lists and then call ExportToXml. ReadBack
 * turns each Table element into one line with Outline, so a whole file compares as a list of
 * strings.
 */
#include "basekit/CXMLHelper.h"
#include "exportdesk/CExportDataBase.h"
#include "exportdesk/tests/ExportModel.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace export_xml_test {

using namespace xercesc;

CString Text(const XMLCh* text)
{
    return CString(QString::fromUtf16(reinterpret_cast<const char16_t*>(text)));
}

// A missing attribute reads like an empty one, as getAttribute returns an empty string for it. The
// temporary CXMLHelper lives until the lookup is done.
CString Attribute(const DOMElement* element, const char* name)
{
    return Text(element->getAttribute(CXMLHelper(name).unicodeForm()));
}

// Takes direct child elements in document order; text between them and deeper elements are passed
// over.
std::vector<const DOMElement*> Children(const DOMElement* parent, const char* name)
{
    std::vector<const DOMElement*> children;
    for (const DOMElement* child = parent->getFirstElementChild(); child; child = child->getNextElementSibling()) {
        if (Text(child->getTagName()) == CString(name))
            children.push_back(child);
    }
    return children;
}

// One table as a line: NAME{field/type/default ...}[ID|PID|NAME:col,col ...], the rows
// part only when the table has a "Rows" element.
std::string Outline(const DOMElement* table)
{
    CString line = Attribute(table, "NAME") + "{";
    for (const DOMElement* fields : Children(table, "Fields")) {
        for (const DOMElement* field : Children(fields, "Field"))
            line += Attribute(field, "NAME") + "/" + Attribute(field, "DATATYPE") + "/" +
                    Attribute(field, "DEFAULTVALUE") + " ";
    }
    line += "}";
    // An empty Rows element would still give "[]", which keeps it apart from a table without one,
    // such as BAY.
    for (const DOMElement* rows : Children(table, "Rows")) {
        line += "[";
        for (const DOMElement* row : Children(rows, "Row")) {
            line += Attribute(row, "ID") + "|" + Attribute(row, "PID") + "|" + Attribute(row, "NAME") + ":";
            for (const DOMElement* col : Children(row, "Col"))
                line += Text(col->getTextContent()) + ",";
            line += " ";
        }
        line += "]";
    }
    return line.toStdString();
}

class ExportXmlTest : public ExportModel {
protected:
    void TearDown() override
    {
        // The global lists outlive the fixture while their pointers lead into its deques, so they
        // are emptied before the deques are destroyed.
        g_ExportTableLst.clear();
        g_ExportEnumTypeLst.clear();
        g_ExportRelationLst.clear();
        ExportModel::TearDown();
    }

    // The outline of every table of the file, read back by the XML parser.
    std::vector<std::string> ReadBack(const char* path)
    {
        // The parser owns the document, so the outlines are copied into strings before it goes out
        // of scope.
        XercesDOMParser parser;
        parser.parse(CXMLHelper(path).unicodeForm());
        std::vector<std::string> tables;
        const DOMDocument* document = parser.getDocument();
        // The marker tells a file that did not parse from one without tables, which gives an empty
        // list.
        if (!document || !document->getDocumentElement())
            return {"unreadable"};
        EXPECT_EQ(Text(document->getDocumentElement()->getTagName()), CString("DataBase"));
        for (const DOMElement* table : Children(document->getDocumentElement(), "Table"))
            tables.push_back(Outline(table));
        return tables;
    }

    // Pointers to the elements go into the global lists, so a deque must not be assigned anew once
    // they are taken.
    std::deque<tagTableInfo> m_tables;
    std::deque<tagEnumTypeInfo> m_lists;
    std::deque<tagRelationInfo> m_relations;
};

// Every kind of table of the model in one file: ordinary tables with and without rows,
// the type table, and the model tables holding the rows of the chosen tables, lists and
// relations; the file is GB2312 and its values escaped.
TEST_F(ExportXmlTest, FileHoldsTheChosenModelInGb2312)
{
    // The fifth value decides on the rows: BAY has 0 there and is expected without a Rows element.
    m_tables = {{"t1", "1", "房屋", "FLAT", 1, 1, 0},
                {"t2", "1", "备注", "MEMO", 1, 1, 0},
                {"t3", "1", "车位", "BAY", 0, 1, 0},
                {"t4", "1", "实体类型", "ENTITYMNG", 1, 1, 1},
                {"t5", "1", "操作", "OPERATIONMAIN", 1, 1, 1},
                {"t6", "1", "属性", "ENTITYPROPERTY", 1, 1, 1},
                {"t7", "1", "实体关系", "ENTITYRELATION", 1, 1, 1},
                {"t8", "1", "对象关系", "OBJECTRELATION", 1, 1, 1},
                {"t9", "1", "枚举", "ENUMERATEMAIN", 1, 1, 1},
                {"t10", "1", "枚举值", "ENUMERATEVALUE", 1, 1, 1}};
    m_lists = {{"e1", "0", "房屋户型"}, {"e2", "0", "空枚举"}};
    // The second of the closing numbers differs, 1 for r1 and 0 for r2, and OBJECTRELATION is
    // expected to hold the links of r1 alone.
    m_relations = {{"r1", "0", "房屋备注", "主", "从", "房屋", "备注", "一对多", 1, 1, 1},
                   {"r2", "0", "房屋车位", "甲", "乙", "房屋", "车位", "一对一", 1, 0, 1}};
    for (tagTableInfo& table : m_tables)
        g_ExportTableLst.push_back(&table);
    for (tagEnumTypeInfo& list : m_lists)
        g_ExportEnumTypeLst.push_back(&list);
    for (tagRelationInfo& relation : m_relations)
        g_ExportRelationLst.push_back(&relation);

    ASSERT_EQ(CExportDataBase::GetExportDataBase().ExportToXml("out.xml"), 1);

    std::ifstream in("out.xml", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Checked on the bytes, since the parser decodes the text and resolves the escapes; Chinese
    // text to search for must be turned into GBK first.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"", 0), 0u) << bytes.substr(0, 80);
    EXPECT_NE(bytes.find(ToGbk("<Table NAME=\"FLAT\"><Fields><Field DATATYPE=\"整数\"").toStdString()),
              std::string::npos);
    EXPECT_NE(bytes.find("<Col>&lt;A&amp;B&gt;</Col>"), std::string::npos);

    // ENTITYMNG comes out as ENTITYTYPE, with one row for each chosen table. An empty cell keeps
    // its place, so h2 reads "0,,<A&B>,", where the escaped value is plain again after parsing.
    const std::vector<std::string> expected = {
        "FLAT{FLOORS/整数/0 KIND/枚举/ OWNER/文本/ }[h1|0|一号楼:18,三房,O'Neil, h2|0|二号楼:0,,<A&B>, ]",
        "MEMO{}[n1|h1|备注一: ]",
        "BAY{PLACE/文本/ }",
        "ENTITYTYPE{TABLENAME/文本/ }[t1|1|房屋:FLAT, t2|1|备注:MEMO, t3|1|车位:BAY, t4|1|实体类型:ENTITYMNG, "
        "t5|1|操作:OPERATIONMAIN, t6|1|属性:ENTITYPROPERTY, t7|1|实体关系:ENTITYRELATION, "
        "t8|1|对象关系:OBJECTRELATION, t9|1|枚举:ENUMERATEMAIN, t10|1|枚举值:ENUMERATEVALUE, ]",
        "OPERATIONMAIN{}",
        "ENTITYPROPERTY{}[p1|t1|层数: p2|t1|户型: p3|t1|业主: p4|t3|位置: p5|t4|表名: p6|t7|实体1: p7|t7|类型: "
        "p8|t7|说明: p9|t8|对象1: p10|t10|次序: ]",
        "ENTITYRELATION{ENTITY1/文本/ RELATIONTYPE/文本/ REMARK/文本/ }[r1|0|房屋备注:房屋,一对多,, "
        "r2|0|房屋车位:房屋,一对一,, ]",
        "OBJECTRELATION{OBJECTID1/文本/ }[o1|r1|链一:h1, o2|r1|链二:h1, o3|r1|链三:h2, ]",
        "ENUMERATEMAIN{}[e1|0|房屋户型: e2|0|空枚举: ]",
        "ENUMERATEVALUE{SEQUENCE/整数/ }[v1|e1|一房:1, v2|e1|三房:2, ]",
    };
    EXPECT_EQ(ReadBack("out.xml"), expected);
}

// The model tables' rows are left out when their table was not chosen; a file that
// cannot be written is a failure.
TEST_F(ExportXmlTest, MissingModelTablesAndUnwritableFiles)
{
    m_tables = {{"t1", "1", "房屋", "FLAT", 0, 1, 0}};
    // A list and a relation are chosen, but without ENUMERATEMAIN and ENTITYRELATION among the
    // tables their rows have no place in the file, so FLAT alone is expected.
    m_lists = {{"e1", "0", "房屋户型"}};
    m_relations = {{"r1", "0", "房屋备注", "主", "从", "房屋", "备注", "一对多", 1, 1, 1}};
    g_ExportTableLst = {&m_tables[0]};
    g_ExportEnumTypeLst = {&m_lists[0]};
    g_ExportRelationLst = {&m_relations[0]};

    ASSERT_EQ(CExportDataBase::GetExportDataBase().ExportToXml("out.xml"), 1);
    EXPECT_EQ(ReadBack("out.xml"), std::vector<std::string>{"FLAT{FLOORS/整数/0 KIND/枚举/ OWNER/文本/ }"});

    EXPECT_EQ(CExportDataBase::GetExportDataBase().ExportToXml("missing/out.xml"), 0);
    EXPECT_FALSE(std::filesystem::exists("missing/out.xml"));
}

}  // namespace export_xml_test

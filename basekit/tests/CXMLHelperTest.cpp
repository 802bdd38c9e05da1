/*
 * Writes DOM documents to files with CXMLHelper and parses them again with Xerces to compare what
 * comes back. MakeRequest gives each test a document of its own. CXMLHelper objects also turn text
 * into the library's strings; they are temporaries that last until the end of their statement, so
 * the code uses the result of unicodeForm right there and keeps no pointer.
 */
#include "basekit/CXMLHelper.h"

#include <QFile>
#include <QTemporaryDir>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace cxml_helper_test {

using namespace xercesc;

// Both character types are 16 bits wide, which is what the cast relies on; fromUtf16 reads up to
// the terminating zero.
CString Text(const XMLCh* text)
{
    return CString(QString::fromUtf16(reinterpret_cast<const char16_t*>(text)));
}

// Xerces documents are given back with release and not with delete, so unique_ptr needs this
// deleter.
struct ReleaseDocument {
    void operator()(DOMDocument* document) const { document->release(); }
};

// <request url="..."><item name="物业管理费">一号楼 3-1</item></request>
std::unique_ptr<DOMDocument, ReleaseDocument> MakeRequest()
{
    // Must come before the first DOM call, because Xerces has to be initialised before use. The
    // parsers created later in the tests rely on this call as well.
    CXMLHelper::EnsureXmlLibrary();
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(CXMLHelper("LS").unicodeForm());
    std::unique_ptr<DOMDocument, ReleaseDocument> document(
        implementation->createDocument(nullptr, CXMLHelper("request").unicodeForm(), nullptr));
    // createDocument has already made the root element from the name it was given.
    DOMElement* root = document->getDocumentElement();
    // The ampersand has to be escaped in the file and restored by the parser, so a round trip
    // shows both.
    root->setAttribute(CXMLHelper("url").unicodeForm(), CXMLHelper("http://head/office?a=1&b=2").unicodeForm());
    DOMElement* item = document->createElement(CXMLHelper("item").unicodeForm());
    item->setAttribute(CXMLHelper("name").unicodeForm(), CXMLHelper(CString("物业管理费")).unicodeForm());
    item->appendChild(document->createTextNode(CXMLHelper("一号楼 3-1").unicodeForm()));
    root->appendChild(item);
    return document;
}

TEST(XMLHelperTest, WritesDocumentsInTheAskedEncodingAndParsesBack)
{
    // bytesOf encodes the expected text for a search in the raw file. GB2312 can share the GBK
    // conversion because its characters have the same bytes there.
    struct Case {
        const char* encoding;
        QByteArray (*bytesOf)(const CString&);
    };
    const Case cases[] = {
        {"UTF-8", [](const CString& text) { return text.toUtf8(); }},
        {"GBK", [](const CString& text) { return ToGbk(text).toByteArray(); }},
        {"GB2312", [](const CString& text) { return ToGbk(text).toByteArray(); }},
    };
    QTemporaryDir dir;
    auto document = MakeRequest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Callers write paths with backslashes.
        CString path = CString(dir.filePath(QString("request-") + c.encoding + ".xml"));
        path.Replace(u'/', u'\\');
        CXMLHelper::WriteXMLFile(path, document.get(), c.encoding);

        // Opened under the name with forward slashes, so the backslashes given to WriteXMLFile
        // must have led to the same file.
        QFile file(dir.filePath(QString("request-") + c.encoding + ".xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(QByteArray("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\""));
        EXPECT_TRUE(bytes.contains(c.bytesOf("物业管理费")));

        XercesDOMParser parser;
        parser.parse(file.fileName().toLocal8Bit().constData());
        ASSERT_EQ(parser.getErrorCount(), 0u);
        // The parsed document belongs to the parser, so its nodes are examined before the parser
        // goes out of scope.
        DOMElement* root = parser.getDocument()->getDocumentElement();
        EXPECT_EQ(Text(root->getAttribute(CXMLHelper("url").unicodeForm())), CString("http://head/office?a=1&b=2"));
        auto* item = static_cast<DOMElement*>(root->getFirstChild());
        EXPECT_EQ(Text(item->getAttribute(CXMLHelper("name").unicodeForm())), CString("物业管理费"));
        EXPECT_EQ(Text(item->getTextContent()), CString("一号楼 3-1"));
    }
}

TEST(XMLHelperTest, LetsTheLibraryErrorsReachTheCaller)
{
    auto document = MakeRequest();
    // The folder does not exist; the exception must leave WriteXMLFile and not end as a silent
    // return.
    EXPECT_ANY_THROW(CXMLHelper::WriteXMLFile("no/such/folder/request.xml", document.get(), "UTF-8"));
}

TEST(XMLHelperTest, CharactersXmlCannotCarryAreWrittenAsReplacementCharacters)
{
    // Controls, the two noncharacters and a surrogate without its pair.
    const QString value = QString::fromUtf16(u"a\u0001b\u000Bc\u001Fd\uFFFEe\uFFFFf") + QChar(0xD800) + "g中";
    // Each of the six refused code units becomes one U+FFFD, so the text keeps its length and its
    // other characters.
    const QString expected = QString::fromUtf16(u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFDf\uFFFDg中");
    // A pair stays; the library writes it only in UTF-8 (in GBK as a reference to its second half).
    const struct {
        const char* encoding;
        // Appended to the input and to the expected text alike; empty for GBK, where the pair is
        // left out.
        QString pair;
    } cases[] = {{"UTF-8", QString::fromUtf16(u"\U0001F600")}, {"GBK", ""}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        auto document = MakeRequest();
        DOMElement* root = document->getDocumentElement();
        root->setAttribute(CXMLHelper("remark").unicodeForm(), CXMLHelper(CString(value + c.pair)).unicodeForm());
        // Appended after the item element, which is why getLastChild finds this text below. The
        // same value is tried as an attribute and as text content.
        root->appendChild(document->createTextNode(CXMLHelper(CString(value + c.pair)).unicodeForm()));
        const QString path = dir.filePath(QString("request-") + c.encoding + ".xml");
        CXMLHelper::WriteXMLFile(CString(path), document.get(), c.encoding);

        XercesDOMParser parser;
        parser.parse(QFile::encodeName(path).constData());
        ASSERT_EQ(parser.getErrorCount(), 0u);
        const DOMElement* read = parser.getDocument()->getDocumentElement();
        EXPECT_EQ(Text(read->getAttribute(CXMLHelper("remark").unicodeForm())), CString(expected + c.pair));
        EXPECT_EQ(Text(read->getLastChild()->getNodeValue()), CString(expected + c.pair));
    }
}

}  // namespace cxml_helper_test

/*
 * Holds a text as a Xerces string for as long as the object lives, and writes a DOM node out as
 * XML. WriteXMLFile makes two such objects itself, for the encoding and the feature name; making
 * them starts Xerces, which has to happen before the DOM registry is asked. With an empty path the
 * XML goes to standard output.
 */
#include "basekit/CXMLHelper.h"

#include "platform/afx/XmlText.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/StdOutFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <QFile>

#include <memory>

using namespace xercesc;

namespace {

// The caller owns the copy and frees it with XMLString::release. Xerces must be started first, as
// replicate takes its memory from the manager that Initialize sets up.
XMLCh* Replicate(const CString& text)
{
    CXMLHelper::EnsureXmlLibrary();
    return XMLString::replicate(reinterpret_cast<const XMLCh*>(ValidXmlText(text).toQString().utf16()));
}

struct ReleaseSerializer {
    void operator()(DOMLSSerializer* writer) const { writer->release(); }
};
struct ReleaseOutput {
    void operator()(DOMLSOutput* output) const { output->release(); }
};

}  // namespace

CXMLHelper::CXMLHelper(const char* text) : m_unicodeForm(Replicate(QString::fromUtf8(text ? text : ""))) {}

CXMLHelper::CXMLHelper(const CString& text) : m_unicodeForm(Replicate(text)) {}

CXMLHelper::~CXMLHelper()
{
    if (m_unicodeForm)
        XMLString::release(&m_unicodeForm);
}

void CXMLHelper::EnsureXmlLibrary()
{
    // A local static is set up once, even when threads arrive together, so later calls cost only a
    // check.
    static const bool started = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)started;
}

void CXMLHelper::WriteXMLFile(CString path, DOMNode* node, CString encoding)
{
    const CXMLHelper encodingName(encoding);
    const CXMLHelper features("LS");
    auto* implementation =
        static_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(features.unicodeForm()));
    std::unique_ptr<DOMLSSerializer, ReleaseSerializer> writer(
        implementation->createLSSerializer(XMLPlatformUtils::fgMemoryManager));
    std::unique_ptr<DOMLSOutput, ReleaseOutput> output(implementation->createLSOutput());
    output->setEncoding(encodingName.unicodeForm());

    path.Replace(u'\\', u'/');
    // The path as the file system's bytes, never altered as a text of the document is.
    const QByteArray fileName = QFile::encodeName(path.toQString());
    // The output only borrows the target, so the target is kept here until write has returned; its
    // destructor then closes the file.
    std::unique_ptr<XMLFormatTarget> target;
    if (path.IsEmpty())
        target = std::make_unique<StdOutFormatTarget>();
    else
        target = std::make_unique<LocalFileFormatTarget>(fileName.constData());
    output->setByteStream(target.get());
    writer->write(node, output.get());
}

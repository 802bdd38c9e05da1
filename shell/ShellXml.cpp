/*
 * Finds the shell's XML file through the configuration, parses it and hands out the elements below
 * its root. The configuration must be open before Load, and the elements belong to the parser held
 * here, so they are valid only while it lives.
 */
#include "shell/ShellXml.h"

#include "basekit/CXMLHelper.h"
#include "platform/afx/CFile.h"
#include "platform/confstore/AppConfig.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <QFileInfo>

using namespace xercesc;

CShellXml::CShellXml()
{
    CXMLHelper::EnsureXmlLibrary();
}

CShellXml::~CShellXml() = default;

CString CShellXml::FilePath()
{
    return ".\\config\\" + CAppConfig::GetAppConfig().GetValue("XmlName") + ".xml";
}

BOOL CShellXml::Load()
{
    const std::string path = ToNativePath(FilePath());
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        return FALSE;
    // A second Load replaces the parser, which ends the life of elements handed out before.
    m_parser = std::make_unique<XercesDOMParser>();
    try {
        m_parser->parse(path.c_str());
    } catch (...) {
        return FALSE;
    }
    // A parse can return without an exception and still have counted errors.
    return m_parser->getErrorCount() == 0 && m_parser->getDocument() && m_parser->getDocument()->getDocumentElement()
               ? TRUE
               : FALSE;
}

std::vector<DOMElement*> CShellXml::RootChildren() const
{
    std::vector<DOMElement*> children;
    if (!m_parser || !m_parser->getDocument())
        return children;
    const DOMElement* root = m_parser->getDocument()->getDocumentElement();
    for (DOMNode* node = root ? root->getFirstChild() : nullptr; node; node = node->getNextSibling()) {
        // Text such as the line breaks between elements is skipped, so index 0 is the first
        // element.
        if (node->getNodeType() == DOMNode::ELEMENT_NODE)
            children.push_back(static_cast<DOMElement*>(node));
    }
    return children;
}

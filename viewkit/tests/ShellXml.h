/*
 * Parses the document in the constructor and hands out elements owned by the parser, so the object
 * must outlive the pointers it returns.
 */
#pragma once
// The test shell's XML file (data/shell.xml), parsed once per use.

#include "basekit/CXMLHelper.h"
#include "viewkit/ViewKitXml.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>

class ShellXml {
public:
    ShellXml()
    {
        CXMLHelper::EnsureXmlLibrary();
        // Xerces has to be initialised before a parser is created.
        m_parser = std::make_unique<xercesc::XercesDOMParser>();
        m_parser->parse(ESTATE_SOURCE_DIR "/viewkit/tests/data/shell.xml");
    }

    // Searches the root's direct children; at(0) throws if none has the name.
    xercesc::DOMElement* Element(const char* name) const
    {
        return viewkit::ChildElements(m_parser->getDocument()->getDocumentElement(), name).at(0);
    }

private:
    std::unique_ptr<xercesc::XercesDOMParser> m_parser;
};

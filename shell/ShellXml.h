#pragma once
// The shell's XML file, ".\config\" + XmlName + ".xml", parsed with a default
// DOM parser; the direct children of its root are read in document order.

#include "platform/afx/CString.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>
#include <vector>

class CShellXml {
public:
    CShellXml();
    ~CShellXml();
    CShellXml(const CShellXml&) = delete;
    CShellXml& operator=(const CShellXml&) = delete;

    // Parses the file that config.txt's XmlName names; FALSE when it is
    // missing or cannot be read.
    BOOL Load();
    // The direct child elements of the root, in document order.
    std::vector<xercesc::DOMElement*> RootChildren() const;

    static CString FilePath();

private:
    std::unique_ptr<xercesc::XercesDOMParser> m_parser;
};

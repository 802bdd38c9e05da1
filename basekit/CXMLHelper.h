#pragma once
// Texts in the 16-bit form the XML DOM takes, and writing a DOM node to a file.

#include "platform/afx/CString.h"

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XercesDefs.hpp>

class CXMLHelper {
public:
    CXMLHelper() = default;
    // text is UTF-8, as the literals of our sources are. Characters XML 1.0
    // does not allow become U+FFFD, so that every text can be written.
    explicit CXMLHelper(const char* text);
    explicit CXMLHelper(const CString& text);
    CXMLHelper(const CXMLHelper&) = delete;
    CXMLHelper& operator=(const CXMLHelper&) = delete;
    virtual ~CXMLHelper();

    // Valid as long as this object lives.
    const XMLCh* unicodeForm() const { return m_unicodeForm; }

    // Serialises node in encoding ("UTF-8", "GBK", "GB2312", ...) into the file
    // at path, created or replaced, or to standard output when path is empty.
    // Errors of the XML library reach the caller as its exceptions.
    static void WriteXMLFile(CString path, xercesc::DOMNode* node, CString encoding);

    // Starts the XML library once for the process; every use of CXMLHelper does it.
    static void EnsureXmlLibrary();

private:
    XMLCh* m_unicodeForm = nullptr;
};

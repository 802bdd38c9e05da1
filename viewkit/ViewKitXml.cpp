/*
 * Converts between the UTF-16 strings of the Xerces DOM and the program's own texts, and picks out
 * child elements by name. The returned element pointers still belong to their document.
 */
#include "viewkit/ViewKitXml.h"

#include "basekit/CXMLHelper.h"

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLString.hpp>

#include <string>

using namespace xercesc;

namespace viewkit {

CString ReadAttribute(const DOMElement* element, const char* name)
{
    const XMLCh* value = element->getAttribute(CXMLHelper(name).unicodeForm());
    return CString(QString::fromUtf16(reinterpret_cast<const char16_t*>(value)));
}

std::vector<DOMElement*> ChildElements(const DOMElement* parent, const char* name)
{
    std::vector<DOMElement*> children;
    const CXMLHelper wanted(name);
    for (DOMNode* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
        // Line breaks and comments between elements are nodes too, so the type is checked before
        // the cast.
        if (node->getNodeType() == DOMNode::ELEMENT_NODE &&
            XMLString::equals(node->getNodeName(), wanted.unicodeForm()))
            children.push_back(static_cast<DOMElement*>(node));
    }
    return children;
}

}  // namespace viewkit

#pragma once
// Reading the shell's XML elements: attributes as texts, children by name.

#include "platform/afx/CString.h"

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

namespace viewkit {

// The attribute's value; the empty text when the element lacks it.
CString ReadAttribute(const xercesc::DOMElement* element, const char* name);
// The direct child elements of that name, in document order.
std::vector<xercesc::DOMElement*> ChildElements(const xercesc::DOMElement* parent, const char* name);

}  // namespace viewkit

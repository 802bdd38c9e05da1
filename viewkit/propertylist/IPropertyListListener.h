#pragma once
// IPropertyListListener: receives the clicks on the "..." button of custom properties.

class CPropertyItem;

class IPropertyListListener {
public:
    virtual ~IPropertyListListener() = default;
    virtual void Run(CPropertyItem& item) { (void)item; }
};

#pragma once
// The ids a dialog's list rows and tree items carry as item data: texts the
// dialog owns and frees when its window goes.

#include "platform/afx/CString.h"
#include "platform/afx/win/WinTypes.h"

#include <memory>
#include <vector>

class CItemTexts {
public:
    // Keeps the text; its address is the item data.
    DWORD_PTR Keep(const CString& text)
    {
        m_texts.push_back(std::make_unique<CString>(text));
        return reinterpret_cast<DWORD_PTR>(m_texts.back().get());
    }
    void Free() { m_texts.clear(); }

    // The text of item data made by Keep; "" for none.
    static CString Of(DWORD_PTR data) { return data ? *reinterpret_cast<const CString*>(data) : CString(); }

private:
    std::vector<std::unique_ptr<CString>> m_texts;
};

#pragma once
// Receipts filled into the spreadsheet templates, and the capital numerals
// of amounts that receipts carry.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CPrintCom {
public:
    // The amount in capital numerals ("60" gives 陆拾圆整, "10.05" 壹拾圆零伍分);
    // an empty text gives an empty text. FALSE, capitals untouched, for a text
    // that is not a plain amount or has more than 16 integer digits.
    static BOOL GetBigMoney(CString amount, CString& capitals);

    // Whether receipts can go through the spreadsheet templates on this
    // installation; when not, why.
    static BOOL CanPrintSheets(CString& reason);
    // Prints the receipts of the bills whose feebill column (groupid when the
    // column is empty) holds the value. FALSE with the reason when it could not.
    static BOOL PrintFY(CString value, CString column, CString& reason);
};

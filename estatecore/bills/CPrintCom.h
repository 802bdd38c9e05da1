#pragma once
// Receipts filled into the spreadsheet templates, and the capital numerals
// of amounts that receipts carry.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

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
    // column is empty) holds the value. FALSE with the reason when it could not;
    // the receipts of the bills after a failed one are not printed.
    static BOOL PrintFY(CString value, CString column, CString& reason);
    // One kind of receipt of one bill each; TRUE also when the bill has none.
    static BOOL PrintSD(CString chargeTime, CString room, CString name, CString billId, CString ids, CString& reason);
    static BOOL PrintProperty(CString chargeTime, CString room, CString name, CString billId, CString ids,
                              CString& reason);
    static BOOL PrintQT(CString chargeTime, CString room, CString name, CString billId, CString operatorId,
                        CString& reason);
    // Fills the template (relative to the installation folder) and shows it.
    static BOOL Print(CString templatePath, const CString* cells, const CString* values, int count, CString& reason);

    // The bill's charge-row ids as an SQL in-list ("'','a','b'"); empty when the query fails.
    static CString GetEntityIDs(CString billId);
    static CString GetUnitPrice(CString chargeName);
    static double GetACharge(CString ids, CString room, CString name);
    // When the readings' period begins: the reading before them, else their own first one.
    static CString GetBDate(CString ids, CString room, CString kind);
    static void GetComInfo(CString& unitPrice, CString& quantity, CString billId);

    // How the filled receipt is shown; the operator closes the preview to go on.
    // The file is a copy of the filled receipt in the given office format.
    struct Preview {
        CString format;  // the office's filter name
        CString suffix;  // of the copy's file name
        std::function<BOOL(const CString& copy, CString& reason)> show;
    };
    static void SetPreview(const Preview& preview);
};

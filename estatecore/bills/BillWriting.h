#pragma once
// Bills recorded from the finished bill list: feebill rows, their lines in
// feebillitem and the head office's queue rows, numbered from the account
// set's running number, all in one transaction.

#include "estatecore/core/Notice.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <array>
#include <vector>

// The print settings of the account set.
struct PrintSettings {
    CString prefix;         // PNUM
    CString number;         // PRINTNUM, padded to the width
    CString width;          // PBC
    CString step;           // PDC
    BOOL numbered = FALSE;  // PBBILL
    BOOL frame = FALSE;     // PBFRM
    CString company;        // PropName
};
PrintSettings LoadPrintSettings();

// One line of the bill list: cells[1] to cells[9] are the list's columns
// (room, name, time, fee name, unit, quantity, unit price, amount, remark).
struct BillLine {
    std::array<CString, 10> cells;
    CString ids;  // the charge rows merged into the line; a dunning line's fee name
};

// The lines above one subtotal row of the list.
struct BillSection {
    std::vector<BillLine> lines;
    CString subtotal;       // the subtotal row's amount
    CString remark;         // the subtotal row's remark
    bool endsBill = false;  // the next row belongs to another room or time
};

struct BillRun {
    int mode = 1049;
    int nonBusiness = 0;
    bool spreadsheet = false;  // one bill row per bill, else one per section
    CString payment;
    CString model;        // 明细, 汇总 or 精简
    CString collectorId;  // the operator who collected
    CString printerName;  // the operator who prints, by user name
};

// What a run wrote: its group id and the query of its bills.
struct WrittenBills {
    CString groupId;
    CString query;
};

// Writes the bills of the sections. The running number is read, used and
// advanced inside the transaction, so two desks never number alike.
// Nothing to tell, written filled in, when done; else "保存失败！" with the
// reason, nothing written: the database's failure, or a refusal when the
// running number or step is no number of the settings or the running number
// would pass kLastBillNumber.
Notice WriteBillRows(const BillRun& run, const std::vector<BillSection>& sections, const PrintSettings& settings,
                     WrittenBills& written);

// The order in which the page printer expects the lines of each bill together.
constexpr const char* kBillOrder = "\torder by f.billnum, f.chargetime, fi.name, fi.remark";

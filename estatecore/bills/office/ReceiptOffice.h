#pragma once
// Receipt templates filled in the spreadsheet office, run headless as a child
// process for each receipt or each session of receipts. Nothing of the
// office's own interface shows here.

#include <functional>
#include <string>
#include <vector>

struct ReceiptCell {
    std::string name;   // a cell address such as "b2"
    std::string value;  // set as text, never read as a formula
};

// The filled receipt while it is open in the office.
class ReceiptSheet {
public:
    virtual ~ReceiptSheet() = default;
    // Stores a copy under the office filter name ("MS Excel 97", "calc_pdf_Export").
    virtual bool SaveCopy(const std::string& path, const std::string& filter, std::string& reason) = 0;
};

// Shows the filled receipt to the operator and returns once the operator is done with it.
using ReceiptPreview = std::function<bool(ReceiptSheet& sheet, std::string& reason)>;

// Whether the office can be started here; when not, why.
bool ReceiptOfficeReady(std::string& reason);

// Opens the template (macros never run), sets the cells, runs the preview and
// closes the template unsaved. False with the reason when any step fails.
bool FillReceipt(const std::string& templatePath, const std::vector<ReceiptCell>& cells, const ReceiptPreview& preview,
                 std::string& reason);

// While one lives, the receipts filled share one office, started with the
// first of them, as one print of several receipts does; a session opened
// inside another adds nothing to it.
class ReceiptOfficeSession {
public:
    ReceiptOfficeSession();
    ~ReceiptOfficeSession();
    ReceiptOfficeSession(const ReceiptOfficeSession&) = delete;
    ReceiptOfficeSession& operator=(const ReceiptOfficeSession&) = delete;

private:
    bool m_outermost;
};

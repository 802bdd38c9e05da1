#include "estatecore/bills/office/ReceiptOffice.h"

// Built where the office and its SDK were missing at build time.

bool ReceiptOfficeReady(std::string& reason)
{
    reason = "本系统编译时未找到电子表格程序 LibreOffice Calc，不能通过电子表格模板打印收据。";
    return false;
}

bool FillReceipt(const std::string&, const std::vector<ReceiptCell>&, const ReceiptPreview&, std::string& reason)
{
    return ReceiptOfficeReady(reason);
}

ReceiptOfficeSession::ReceiptOfficeSession() : m_outermost(false) {}

ReceiptOfficeSession::~ReceiptOfficeSession() = default;

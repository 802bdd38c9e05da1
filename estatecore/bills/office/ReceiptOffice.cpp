/*
 * Fills a spreadsheet template through the UNO interface of a LibreOffice reached over a named
 * pipe. FillReceipt checks the installation and the template, obtains a running office, loads the
 * template, writes the cells and runs the preview while the document is open. The office lives
 * either in the file-wide session slot, where it waits for the next receipt, or in a local pointer
 * that quits it on return. UNO exceptions raised on the way become a false result with a reason.
 */
#include "estatecore/bills/office/ReceiptOffice.h"

#include "estatecore/bills/office/OfficeProcess.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;
using rtl::OUStringToOString;

constexpr auto kStartLimit = std::chrono::seconds(60);
// How long the office may take to quit after terminate before its process group is killed.
constexpr auto kQuitLimit = std::chrono::seconds(15);

OUString Utf16(const std::string& text)
{
    return OUString(text.data(), static_cast<sal_Int32>(text.size()), RTL_TEXTENCODING_UTF8);
}

std::string Utf8(const OUString& text)
{
    return OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

OUString FileUrl(const std::string& path)
{
    OUString url;
    // The path is made absolute against this process's working directory, because the office opens
    // document URLs in a process of its own.
    osl::FileBase::getFileURLFromSystemPath(Utf16(std::filesystem::absolute(path).string()), url);
    return url;
}

// The office's program folder, from the soffice found on the search path.
std::string ProgramFolder()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        // The last folder has no colon after it, so npos is clamped to the length. For
        // "/usr/bin:/opt/lo" end is 8, then 16; start becomes 17, past the length, and the loop
        // ends.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "soffice";
        std::error_code error;
        // An empty entry in the path leaves just "soffice" with no parent folder and is skipped,
        // so the working directory is not searched by accident.
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate, error)) {
            // The soffice on the path may be a symbolic link; resolving it leads to the real
            // program folder, where the types and unorc files are looked up.
            const auto real = std::filesystem::canonical(candidate, error);
            if (!error)
                return real.parent_path().string();
        }
        start = end + 1;
    }
    return {};
}

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue property;
    property.Name = OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

css::uno::Sequence<css::beans::PropertyValue> Properties(const std::vector<css::beans::PropertyValue>& list)
{
    return css::uno::Sequence<css::beans::PropertyValue>(list.data(), static_cast<sal_Int32>(list.size()));
}

// The component context of this process, which only talks to the office.
Reference<css::uno::XComponentContext> LocalContext(const std::string& program)
{
    // Built once per process, so the folder of the first successful call stays in use. The
    // bootstrap variable has to be set before the context that reads it is created.
    static Reference<css::uno::XComponentContext> context = [&program] {
        rtl::Bootstrap::set("URE_MORE_TYPES", FileUrl(program + "/types/offapi.rdb"));
        return cppu::defaultBootstrap_InitialComponentContext(FileUrl(program + "/unorc"));
    }();
    return context;
}

// A started office and its desktop, once its pipe answers.
class RunningOffice {
public:
    ~RunningOffice()
    {
        // Without a desktop the start never got through, and the process member's own destructor
        // kills what was launched without waiting.
        if (!m_desktop.is())
            return;
        try {
            m_desktop->terminate();
        } catch (const css::uno::Exception&) {
            // The bridge goes down with the office; Stop settles it.
        }
        // The remote reference is released before the wait, so that this process no longer holds
        // on to an office that is quitting.
        m_desktop.clear();
        m_process.Stop(kQuitLimit);
    }

    bool Start(const std::string& program, std::string& reason)
    {
        if (!m_process.Start(program, reason))
            return false;
        const auto remote = Connect(LocalContext(program), reason);
        if (!remote.is())
            return false;
        m_desktop = css::frame::Desktop::create(remote);
        return true;
    }

    const Reference<css::frame::XDesktop2>& Desktop() const { return m_desktop; }

private:
    // Tries the pipe every 200 ms until the office answers, its launcher ends or the start limit
    // passes. NoConnectException only means that nobody is listening yet; other UNO exceptions go
    // up to FillReceipt.
    Reference<css::uno::XComponentContext> Connect(const Reference<css::uno::XComponentContext>& local,
                                                   std::string& reason)
    {
        const auto resolver = css::bridge::UnoUrlResolver::create(local);
        const OUString url = Utf16("uno:pipe,name=" + m_process.Pipe() + ";urp;StarOffice.ComponentContext");
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            try {
                return Reference<css::uno::XComponentContext>(resolver->resolve(url), UNO_QUERY_THROW);
            } catch (const css::connection::NoConnectException&) {
            }
            if (m_process.Ended()) {
                reason = "电子表格程序 LibreOffice 启动后立即退出了。";
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        reason = "电子表格程序 LibreOffice 没有在规定时间内启动。";
        return {};
    }

    OfficeProcess m_process;
    Reference<css::frame::XDesktop2> m_desktop;
};

// The office of the live ReceiptOfficeSession, started with its first receipt.
bool g_sessionOpen = false;
std::unique_ptr<RunningOffice> g_sessionOffice;

// Owns the loaded document and closes it when destroyed, discarding the filled cells unless
// SaveCopy stored them elsewhere.
class OpenReceipt : public ReceiptSheet {
public:
    explicit OpenReceipt(Reference<css::lang::XComponent> document) : m_document(std::move(document)) {}

    ~OpenReceipt() override
    {
        try {
            Reference<css::util::XCloseable> closeable(m_document, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            else
                m_document->dispose();
        } catch (const css::uno::Exception&) {
            // The office is quit right after; an unclosed receipt goes with it.
        }
    }

    void Fill(const std::vector<ReceiptCell>& cells)
    {
        Reference<css::sheet::XSpreadsheetDocument> workbook(m_document, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheets(workbook->getSheets(), UNO_QUERY_THROW);
        // Only the first sheet is filled; cell names are looked up there.
        Reference<css::table::XCellRange> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
        for (const ReceiptCell& cell : cells) {
            const auto range = sheet->getCellRangeByName(Utf16(cell.name));
            // Position 0, 0 counts from the named range, so "b2" yields that cell itself. Setting
            // it through XText keeps a value such as "007" as written instead of turning it into
            // the number 7.
            Reference<css::text::XText> text(range->getCellByPosition(0, 0), UNO_QUERY_THROW);
            text->setString(Utf16(cell.value));
        }
    }

    bool SaveCopy(const std::string& path, const std::string& filter, std::string& reason) override
    {
        try {
            Reference<css::frame::XStorable> storable(m_document, UNO_QUERY_THROW);
            // storeToURL writes a copy and leaves the open document's own location alone, so one
            // preview can save several formats in turn.
            storable->storeToURL(FileUrl(path), Properties({Property("FilterName", css::uno::Any(Utf16(filter))),
                                                            Property("Overwrite", css::uno::Any(true))}));
            return true;
        } catch (const css::uno::Exception& error) {
            reason = "不能保存收据副本：" + Utf8(error.Message);
            return false;
        }
    }

private:
    Reference<css::lang::XComponent> m_document;
};

}  // namespace

// Looks only for the files a start needs and launches nothing, so a later start can still fail.
bool ReceiptOfficeReady(std::string& reason)
{
    const std::string program = ProgramFolder();
    std::error_code error;
    if (program.empty() || !std::filesystem::exists(program + "/types/offapi.rdb", error)) {
        reason = "未安装电子表格程序 LibreOffice Calc，不能通过电子表格模板打印收据。";
        return false;
    }
    return true;
}

bool FillReceipt(const std::string& templatePath, const std::vector<ReceiptCell>& cells, const ReceiptPreview& preview,
                 std::string& reason)
{
    if (!ReceiptOfficeReady(reason))
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(templatePath, error)) {
        reason = "找不到收据模板 " + templatePath + "。";
        return false;
    }
    std::unique_ptr<RunningOffice> ownOffice;
    // Binding by reference lets the code below start, use or reset the right office without asking
    // again whether a session is open.
    std::unique_ptr<RunningOffice>& office = g_sessionOpen ? g_sessionOffice : ownOffice;
    try {
        if (!office) {
            // The new office moves into the slot only after it has connected, so a filled slot
            // holds an office with a desktop.
            auto started = std::make_unique<RunningOffice>();
            if (!started->Start(ProgramFolder(), reason))
                return false;
            office = std::move(started);
        }
        const auto& desktop = office->Desktop();
        const auto options =
            Properties({Property("Hidden", css::uno::Any(true)),
                        Property("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::NEVER_EXECUTE))});
        const auto document = desktop->loadComponentFromURL(FileUrl(templatePath), "_blank", 0, options);
        if (!document.is()) {
            reason = "电子表格程序不能打开收据模板 " + templatePath + "。";
            return false;
        }
        // Declared inside the try block, the receipt is closed before the handler resets the
        // office and before ownOffice quits it. A false from the preview is passed on and leaves a
        // session's office running.
        OpenReceipt receipt(document);
        receipt.Fill(cells);
        return preview(receipt, reason);
    } catch (const css::uno::Exception& failure) {
        // An office that failed once is not trusted with the session's next receipt.
        office.reset();
        reason = "电子表格程序出错：" + Utf8(failure.Message);
        return false;
    }
}

// The flag is read before the body sets it: the first session gets true, one opened inside it gets
// false and leaves the office alone when it ends.
ReceiptOfficeSession::ReceiptOfficeSession() : m_outermost(!g_sessionOpen)
{
    g_sessionOpen = true;
}

ReceiptOfficeSession::~ReceiptOfficeSession()
{
    if (!m_outermost)
        return;
    // Quits the shared office if a receipt started one, which can take up to the quit limit.
    g_sessionOffice.reset();
    g_sessionOpen = false;
}

/*
 * Runs the file, colour, font and print dialogs on Qt's own dialogs and hands the results back in
 * Windows terms. DoModal first looks for a current UiSeam: if there is one, its prepared answer
 * takes the place of the dialog and no window opens. Otherwise the stored settings are translated
 * for Qt, the dialog runs, and on acceptance the choice is written to the object's fields, where
 * the getters read it. A cancelled file or colour dialog keeps the earlier choice. CPrintDialog
 * also holds a QPrinter between calls, from which GetPrinterDC makes devices for drawing.
 */
#include "platform/afx/win/CommonDialogs.h"

#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTemporaryFile>
#include <QTreeView>

#include <algorithm>

namespace {

// "Text (*.txt)|*.txt|Sheets|*.xls;*.xlsx|*.bak|*.bak||" becomes "Text (*.txt);;Sheets (*.xls *.xlsx);;*.bak":
// a name that already ends with its patterns in brackets does not get them twice, and a name that is
// its patterns stands alone.
QString QtFilter(const CString& filter)
{
    // Skipping empty parts removes what the closing "||" would leave, so the parts pair up as name
    // and pattern; a last part without a partner is dropped by the loop's bound.
    const QStringList parts = filter.toQString().split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // In "Text (*.txt)" the bracket stands at 5 of 12 characters, so mid(6, 5) yields "*.txt",
        // which equals the patterns, and the name shrinks to "Text" before the brackets are added
        // again.
        const qsizetype bracket = name.lastIndexOf('(');
        if (bracket >= 0 && name.endsWith(')') &&
            name.mid(bracket + 1, name.size() - bracket - 2).replace(';', ' ') == patterns)
            name = name.left(bracket).trimmed();
        if (QString(name).replace(';', ' ') == patterns)
            filters << patterns;
        else
            filters << QString("%1 (%2)").arg(name, patterns);
    }
    return filters.join(";;");
}

QWidget* ParentWidget(CWnd* parent)
{
    return parent && parent->m_hWnd ? parent->m_hWnd->window() : nullptr;
}

// The file list's type and date columns in the interface's language: the toolkit's own
// model writes them in the desktop's locale and leaves the folder type untranslated.
class ChineseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Columns 2 and 3 of the file system model are the type and the date; other columns and
        // other roles, such as icons, pass through untouched.
        if (!files || role != Qt::DisplayRole || (index.column() != 2 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, while the file model understands its own, hence the
        // mapping.
        const QFileInfo file = files->fileInfo(mapToSource(index));
        if (index.column() == 3)
            return QLocale().toString(file.lastModified(), QLocale::ShortFormat);
        if (file.isDir())
            return QStringLiteral("文件夹");
        return file.suffix().isEmpty() ? QStringLiteral("文件") : file.suffix() + QStringLiteral(" 文件");
    }
};

// The date column wide enough for the longest date the list writes.
void WidenDateColumn(QFileDialog& dialog)
{
    auto* files = dialog.findChild<QTreeView*>();
    if (!files)
        return;
    // Two digits each in month, day, hour and minute give the full length even where the short
    // format drops leading zeros.
    const QString longest = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    const int textMargin = files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1;
    // The item view leaves this margin on both sides of the text. The column can only grow, since
    // max keeps a width that is already larger.
    const int needed = files->fontMetrics().horizontalAdvance(longest) + 2 * textMargin + 2;
    files->header()->resizeSection(3, std::max(files->header()->sectionSize(3), needed));
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const CString& defaultExt, const CString& fileName, DWORD flags,
                         const CString& filter, CWnd* parent)
    : m_open(openFileDialog), m_defaultExt(defaultExt), m_fileName(fileName), m_filter(filter), m_parent(parent)
{
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    AfxEnsureApplication();
    if (UiSeam* seam = UiSeam::Current()) {
        UiSeam::FileDialogShown shown;
        shown.open = m_open;
        shown.defaultExt = m_defaultExt;
        shown.fileName = m_fileName;
        shown.filter = m_filter;
        if (!seam->TakeFileDialogAnswer(shown))
            return IDCANCEL;
        m_path = shown.answer;
        return IDOK;
    }
    const QString start = m_ofn.lpstrInitialDir.IsEmpty()
                              ? m_fileName.toQString()
                              : QDir(m_ofn.lpstrInitialDir.toQString()).filePath(m_fileName.toQString());
    QFileDialog dialog(ParentWidget(m_parent), m_ofn.lpstrTitle.toQString(), start, QtFilter(m_filter));
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    WidenDateColumn(dialog);
    // value(0) gives an empty string for an empty list, which then counts as a cancel.
    QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (path.isEmpty())
        return IDCANCEL;
    // A save name without a suffix gets the default one: "report" with "txt" becomes "report.txt",
    // while "report.csv" stays as typed.
    if (!m_open && !m_defaultExt.IsEmpty() && QFileInfo(path).suffix().isEmpty())
        path += "." + m_defaultExt.toQString();
    m_path = path;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    return QFileInfo(m_path.toQString()).fileName();
}
CString CFileDialog::GetFileExt() const
{
    return QFileInfo(m_path.toQString()).suffix();
}
CString CFileDialog::GetFileTitle() const
{
    // Cuts at the last dot: "a.b.txt" has the title "a.b" and the extension "txt".
    return QFileInfo(m_path.toQString()).completeBaseName();
}
CString CFileDialog::GetFolderPath() const
{
    return QFileInfo(m_path.toQString()).absolutePath();
}

CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd* parent) : m_color(initial), m_parent(parent) {}

INT_PTR CColorDialog::DoModal()
{
    AfxEnsureApplication();
    if (UiSeam* seam = UiSeam::Current()) {
        // The seam works on a copy, so a refused answer leaves m_color as it was.
        COLORREF color = m_color;
        if (!seam->TakeColorDialogAnswer(color))
            return IDCANCEL;
        m_color = color;
        return IDOK;
    }
    const QColor chosen = QColorDialog::getColor(QColorFromCOLORREF(m_color), ParentWidget(m_parent));
    if (!chosen.isValid())
        return IDCANCEL;
    m_color = COLORREFFromQColor(chosen);
    return IDOK;
}

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CDC*, CWnd* parent) : m_parent(parent)
{
    if (initial)
        m_lf = *initial;
    m_cf.Flags = flags;
    m_cf.lpLogFont = &m_lf;
}

INT_PTR CFontDialog::DoModal()
{
    AfxEnsureApplication();
    // A caller may have pointed lpLogFont at its own description after construction; it is copied
    // in here, and the result is left in m_lf.
    if (m_cf.lpLogFont && m_cf.lpLogFont != &m_lf)
        m_lf = *m_cf.lpLogFont;
    if (UiSeam* seam = UiSeam::Current()) {
        const UiSeam::FontAnswer answer = seam->TakeFontDialogAnswer(m_lf.lfFaceName);
        if (!answer.ok)
            return IDCANCEL;
        m_lf.lfFaceName = answer.faceName;
        m_lf.lfHeight = answer.height;
        m_cf.rgbColors = answer.color;
        return IDOK;
    }
    CFont initial;
    initial.CreateFontIndirect(&m_lf);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial.toQFont(), ParentWidget(m_parent));
    if (!ok)
        return IDCANCEL;
    m_lf.lfFaceName = CString(chosen.family());
    // A negative height means the character height in pixels, without the internal leading: a 16
    // pixel font gives -16.
    m_lf.lfHeight = -QFontInfo(chosen).pixelSize();
    m_lf.lfWeight = chosen.bold() ? FW_BOLD : FW_NORMAL;
    m_lf.lfItalic = chosen.italic() ? 1 : 0;
    return IDOK;
}

CPrintDialog::CPrintDialog(BOOL, DWORD flags, CWnd* parent) : m_parent(parent)
{
    m_pd.Flags = flags;
}

CPrintDialog::~CPrintDialog()
{
    delete m_printer;
}

// Under the test seam an accepted print dialog prints to a PDF file in the temporary folder.
INT_PTR CPrintDialog::DoModal()
{
    AfxEnsureApplication();
    // Deleting the earlier printer lets the dialog run more than once on the same object.
    delete m_printer;
    m_printer = new QPrinter(QPrinter::HighResolution);
    if (UiSeam* seam = UiSeam::Current()) {
        if (!seam->TakePrintDialogAnswer())
            return IDCANCEL;
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(seam->printFile.IsEmpty() ? QDir::temp().filePath("estate-print.pdf")
                                                               : seam->printFile.toQString());
        return IDOK;
    }
    QPrintDialog dialog(m_printer, ParentWidget(m_parent));
    dialog.setMinMax(m_pd.nMinPage, m_pd.nMaxPage);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    // Written back so that callers reading m_pd see the copies chosen in the dialog.
    m_pd.nCopies = static_cast<WORD>(m_printer->copyCount());
    return IDOK;
}

BOOL CPrintDialog::GetDefaults()
{
    delete m_printer;
    m_printer = new QPrinter(QPrinter::HighResolution);
    return m_printer->isValid() ? TRUE : FALSE;
}

QPaintDevice* CPrintDialog::GetPrinterDC() const
{
    if (!m_printer)
        return nullptr;
    // The caller's device context will delete what it attaches, so it gets a fresh printer with
    // the settings copied, and m_printer stays with the dialog.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(m_printer->outputFormat());
    printer->setOutputFileName(m_printer->outputFileName());
    if (m_printer->outputFormat() == QPrinter::NativeFormat)
        printer->setPrinterName(m_printer->printerName());
    printer->setPageLayout(m_printer->pageLayout());
    printer->setCopyCount(m_printer->copyCount());
    AfxAdoptPrinterDevice(printer);
    return printer;
}

CString CPrintDialog::GetDeviceName() const
{
    return m_printer ? CString(m_printer->printerName()) : CString();
}

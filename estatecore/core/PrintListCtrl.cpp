/*
 * Prints a report list as a ruled table on a printer chosen in the dialog. The titles and the
 * printer's average character width give the column places, and ListPrinter then walks the rows,
 * wrapping cells and starting pages. Its running height m_y links the steps: the head sets it,
 * each row moves it down, and the column lines are drawn to it, so they must come before the page
 * ends.
 */
#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/ListLayout.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kMaxPrintedColumns = 100;

// The printed page of a report list: column titles, their places and widths.
class ListPrinter {
public:
    ListPrinter(CDC& dc, std::vector<CString> titles, std::vector<int> positions, int charWidth, int lineHeight,
                int textHeight)
        : m_dc(dc), m_titles(std::move(titles)), m_x(std::move(positions)), m_charWidth(charWidth),
          m_lineHeight(lineHeight), m_textHeight(textHeight)
    {
    }

    void Print(CListCtrl& list, int pageHeight)
    {
        m_dc.StartPage();
        PrintHead();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::vector<std::vector<CString>> cells;
            size_t lines = 1;
            for (size_t column = 0; column < m_titles.size(); ++column) {
                // The title's GBK byte length is the width a cell is split at, so a title of four
                // Chinese characters gives 8 bytes a line. The cell with the most pieces sets the
                // height of the row.
                cells.push_back(SplitByGbkBytes(list.GetItemText(row, static_cast<int>(column)), TitleBytes(column)));
                lines = std::max(lines, cells.back().size());
            }
            // The first line takes the full line height, further ones only the text height: with a
            // text height of 20 and a line height of 25, three lines need 25 + 2 * 20 = 65.
            const int height = m_lineHeight + static_cast<int>(lines - 1) * m_textHeight;
            // Tested before anything of the row is drawn, so a row that would pass the page's end
            // moves whole to a new page under its own head.
            if (m_y + height > pageHeight) {
                CloseColumns();
                m_dc.EndPage();
                m_dc.StartPage();
                PrintHead();
            }
            PrintRow(cells, height);
        }
        // The last page is still open here; a list without rows prints one page with the head
        // alone.
        CloseColumns();
        m_dc.EndPage();
    }

private:
    int TitleBytes(size_t column) const { return ToGbk(m_titles[column]).GetLength(); }
    // No column follows the last one to bound it, so its title's width does: at place 500, with 8
    // bytes of width 10, the edge is 581.
    int RightEdge() const { return m_x.back() + TitleBytes(m_x.size() - 1) * m_charWidth + 1; }

    void HorizontalLine(int y)
    {
        m_dc.MoveTo(m_x.front() + 1, y);
        m_dc.LineTo(RightEdge(), y);
    }

    void PrintHead()
    {
        for (size_t column = 0; column < m_titles.size(); ++column)
            m_dc.TextOut(m_x[column] + 3, 2, m_titles[column]);
        HorizontalLine(2);
        HorizontalLine(m_lineHeight);
        m_y = m_lineHeight;
    }

    void PrintRow(const std::vector<std::vector<CString>>& cells, int height)
    {
        for (size_t column = 0; column < cells.size(); ++column) {
            for (size_t line = 0; line < cells[column].size(); ++line)
                m_dc.TextOut(m_x[column] + 3, m_y + 3 + static_cast<int>(line) * m_textHeight, cells[column][line]);
        }
        m_y += height;
        HorizontalLine(m_y);
    }

    // The vertical lines of the columns and the right border of the page.
    void CloseColumns()
    {
        for (int x : m_x) {
            m_dc.MoveTo(x + 1, 2);
            m_dc.LineTo(x + 1, m_y);
        }
        m_dc.MoveTo(RightEdge(), 2);
        m_dc.LineTo(RightEdge(), m_y);
    }

    CDC& m_dc;
    // m_x holds the place of the title with the same index, so both must have the same length.
    std::vector<CString> m_titles;
    std::vector<int> m_x;
    int m_charWidth;
    int m_lineHeight;
    int m_textHeight;
    // The height of the lowest horizontal line drawn on the current page.
    int m_y = 0;
};

std::vector<CString> ColumnTitles(CListCtrl& list)
{
    std::vector<CString> titles;
    const int count = std::min(list.GetHeaderCtrl()->GetItemCount(), kMaxPrintedColumns);
    for (int column = 0; column < count; ++column)
        titles.push_back(list.GetColumnHeading(column));
    return titles;
}

}  // namespace

BOOL PrintListCtrl(CListCtrl* list)
{
    // PD_RETURNDC makes the dialog create the device context fetched below; once it is attached,
    // each way out has to delete it.
    CPrintDialog printer(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                    PD_NOSELECTION | PD_RETURNDC);
    printer.m_pd.nCopies = 1;
    printer.m_pd.nFromPage = printer.m_pd.nToPage = 1;
    if (printer.DoModal() != IDOK)
        return FALSE;
    CDC dc;
    if (!dc.Attach(printer.GetPrinterDC()))
        return FALSE;
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    const std::vector<CString> titles = ColumnTitles(*list);
    const auto positions = PrintColumnPositions(titles, metrics.tmAveCharWidth, dc.GetDeviceCaps(HORZRES));
    // ListPrinter reads the first and last column place, so it must not be reached without
    // columns.
    if (titles.empty()) {
        dc.DeleteDC();
        return FALSE;
    }
    if (!positions) {
        dc.DeleteDC();
        AfxMessageBox("字段太多，无法在一行内打印，请试用较大的纸，或横向打印。", MB_OK);
        return FALSE;
    }
    dc.StartDoc(CStringHelper::GetCurStamp());
    ListPrinter(dc, titles, *positions, metrics.tmAveCharWidth, metrics.tmHeight + 5, metrics.tmHeight)
        .Print(*list, dc.GetDeviceCaps(VERTRES));
    dc.EndDoc();
    dc.DeleteDC();
    return TRUE;
}

#include "platform/listkit/CDotLineListCtrl.h"

#include "platform/afx/win/Desktop.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace {

// A see-through sheet over the rows that the list draws its lines on, after
// the rows have been painted; it keeps the size of the rows' area. The list
// is looked up by its widget, which it leaves when it goes.
class LineSheet : public QWidget {
public:
    LineSheet(QWidget* list, QWidget* rows) : QWidget(rows), m_list(list)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(rows->rect());
        rows->installEventFilter(this);
        show();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        auto* list = dynamic_cast<CDotLineListCtrl*>(CWnd::FromHandlePermanent(m_list));
        if (!list)
            return;
        CDC dc;
        dc.Attach(this);
        list->DrawColumnLines(dc);
    }

private:
    QWidget* m_list;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDotLineListCtrl, CListCtrl)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CDotLineListCtrl::OnAttached()
{
    CListCtrl::OnAttached();
    if (QTableView* table = Table())
        new LineSheet(table, table->viewport());
}

// One pixel left of each column's right edge, from the header down, as far
// as the columns lie within the list.
void CDotLineListCtrl::DrawColumnLines(CDC& dc)
{
    QTableView* table = Table();
    if (!m_drawLines || !table || (GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return;
    const QHeaderView* header = table->horizontalHeader();
    const int width = table->viewport()->width();
    const int bottom = table->viewport()->height();
    CPen dots(PS_DOT, 1, GetSysColor(COLOR_HIGHLIGHTTEXT));
    CPen* old = dc.SelectObject(&dots);
    for (int column = 0; column < header->count(); ++column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
        if (x > width)
            break;
        dc.MoveTo(x, 0);
        dc.LineTo(x, bottom);
    }
    dc.SelectObject(old);
}

void CDotLineListCtrl::OnSize(UINT, int, int)
{
    Default();
    if (!m_redrawOnResize)
        return;
    Invalidate();
    UpdateWindow();
}

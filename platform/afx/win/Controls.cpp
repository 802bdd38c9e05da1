/*
 * Turns Windows control classes into Qt widgets and gives the control objects their behaviour.
 * CreateControl has CreateControlWidget build a widget from a class name and style bits, then tags
 * it with an id, sets its text and binds it to the object. Member functions reach the widget
 * through m_hWnd, some by way of messages that DefWindowProc answers. In the other direction
 * ConnectNotifications turns Qt signals into WM_COMMAND and WM_NOTIFY messages to the parent.
 * Calls that select an item, tab or date for the program block those signals; PickItem, ClickItem,
 * ClickTab and PickDateTime let them through like an operator's action.
 */
#include "platform/afx/win/Controls.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/afx/win/WndPrivate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QTabBar>

#include <unordered_map>

namespace {

// A static text that asks its parent for its colours before it paints (WM_CTLCOLORSTATIC).
class StaticLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // With SS_NOTIFY a click on the text tells the parent.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        // The style comes from the property that CreateControlWidget sets; a label without it
        // reads as 0 and sends nothing. Qt's own handling of the release has run first.
        if (property("afxStyle").toUInt() & SS_NOTIFY)
            afxwin::NotifyCommand(this, STN_CLICKED);
    }

    void paintEvent(QPaintEvent* event) override
    {
        CWnd* self = CWnd::FromHandle(this);
        CWnd* parent = self ? self->GetParent() : nullptr;
        if (!parent) {
            QLabel::paintEvent(event);
            return;
        }
        // The handler can answer in two ways: by returning a brush, or by setting colours on this
        // empty CDC, which serves here just to collect them. A returned brush wins over the
        // background colour, and the background colour counts only in OPAQUE mode.
        CDC colours;
        AFX_CTLCOLOR request{&colours, self, CTLCOLOR_STATIC};
        auto brush = reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&colours),
                                                                  reinterpret_cast<LPARAM>(&request)));
        if (brush) {
            QPainter painter(this);
            painter.fillRect(rect(), *brush);
        } else if (colours.GetBkMode() == OPAQUE && colours.HasBkColor()) {
            QPainter painter(this);
            painter.fillRect(rect(), QColorFromCOLORREF(colours.GetBkColor()));
        }
        if (colours.HasTextColor()) {
            // The text colour goes into the label's own palette because QLabel::paintEvent below
            // takes it from there; setting it after that call would be too late for this painting.
            QPalette colouredPalette = palette();
            colouredPalette.setColor(QPalette::WindowText, QColorFromCOLORREF(colours.GetTextColor()));
            setPalette(colouredPalette);
        }
        QLabel::paintEvent(event);
    }
};

// A tab control: the tabs along the top and a framed display area below them,
// where the pages made as its children are placed.
class TabControlWidget : public QWidget {
public:
    // The bar is a child of this widget and is deleted with it. Its own base line is off, as
    // paintEvent draws the frame that the tabs stand on.
    explicit TabControlWidget(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
    {
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
    }
    QTabBar* Bar() const { return m_bar; }

protected:
    // The bar takes the whole width but keeps its preferred height; the space below is left to the
    // pages.
    void resizeEvent(QResizeEvent*) override { m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height()); }
    void paintEvent(QPaintEvent*) override
    {
        // With a bar 24 high in a control 200 high, the frame runs from 23 to 200: it starts one
        // pixel up so that the tabs touch it. A control no more than two pixels taller than the
        // bar gets no frame.
        const int top = m_bar->sizeHint().height();
        if (height() <= top + 2)
            return;
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.rect = QRect(0, top - 1, width(), height() - top + 1);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }

private:
    QTabBar* m_bar;
};

// Radio buttons that start a group (WS_GROUP) gather the following ones, as in a template.
void JoinRadioGroup(QRadioButton* radio, DWORD style, QWidget* parent)
{
    // Qt would otherwise make the radio buttons of one parent exclude each other, whatever
    // WS_GROUP says.
    radio->setAutoExclusive(false);
    // The parent remembers the group opened last, so creation order decides membership: A with
    // WS_GROUP, B, C with WS_GROUP, D gives the groups A, B and C, D. The first radio button of a
    // parent opens a group even without the style.
    auto* group = parent ? parent->property("afxRadioGroup").value<QButtonGroup*>() : nullptr;
    if (!group || (style & WS_GROUP)) {
        group = new QButtonGroup(parent);
        group->setExclusive(true);
        if (parent)
            parent->setProperty("afxRadioGroup", QVariant::fromValue(group));
    }
    group->addButton(radio);
}

// A push button that a BS_OWNERDRAW style hands to the CButton's DrawItem to paint.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The painting goes to DrawItem when a permanent CButton of owner-draw style is bound to
        // the widget; otherwise Qt's button is drawn. The item state is read from the widget at
        // the time of painting.
        auto* button = dynamic_cast<CButton*>(CWnd::FromHandlePermanent(this));
        if (!button || button->GetButtonStyle() != BS_OWNERDRAW) {
            QPushButton::paintEvent(event);
            return;
        }
        CPaintDC dc(button);
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_BUTTON;
        draw.CtlID = static_cast<UINT>(button->GetDlgCtrlID());
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState =
            (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0);
        draw.hwndItem = this;
        draw.hDC = dc.GetSafeHdc();
        draw.rcItem = CRect(rect());
        button->DrawItem(&draw);
    }
};

QWidget* CreateButtonWidget(DWORD style, QWidget* parent)
{
    // The button kind is a number in the masked bits, not a set of flags, so it is compared as a
    // whole.
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new QCheckBox(parent);
        // Both three-state kinds let the operator reach the partly checked state; without this the
        // box would toggle between two.
        box->setTristate((style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE);
        return box;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(parent);
        JoinRadioGroup(radio, style, parent);
        return radio;
    }
    case BS_GROUPBOX: {
        auto* box = new QGroupBox(parent);
        // A group box is a sibling of the controls it surrounds, so clicks inside its frame must
        // pass to what lies beneath.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    default: {
        auto* button = new PushButton(parent);
        // In a dialog Qt makes push buttons automatic defaults. With that switched off, Enter
        // presses the one with BS_DEFPUSHBUTTON rather than whichever last had the focus.
        button->setAutoDefault(false);
        button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return button;
    }
    }
}

QWidget* CreateEditWidget(DWORD style, QWidget* parent)
{
    // ES_MULTILINE decides the widget type, and with it the branch that CEdit's methods take
    // later: a QPlainTextEdit here, a QLineEdit below.
    if (style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(style & ES_READONLY);
        // Tab moves on to the next control instead of being typed into the text.
        edit->setTabChangesFocus(true);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(style & ES_READONLY);
    edit->setMaxLength(32767);
    if (style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // The validator filters what is typed or inserted; Qt does not apply it to setText, so the
    // program can still put other text in.
    if (style & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    if (style & ES_CENTER)
        edit->setAlignment(Qt::AlignCenter);
    else if (style & ES_RIGHT)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QWidget* CreateStaticWidget(DWORD style, QWidget* parent)
{
    auto* label = new StaticLabel(parent);
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: label->setAlignment(Qt::AlignHCenter | Qt::AlignTop); break;
    case SS_RIGHT: label->setAlignment(Qt::AlignRight | Qt::AlignTop); break;
    case SS_ETCHEDHORZ: label->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
    case SS_BLACKFRAME: label->setFrameStyle(QFrame::Box | QFrame::Plain); break;
    default: label->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
    }
    // Replaces just the vertical part of the alignment, so text centred or right-aligned by the
    // switch above keeps its horizontal place.
    if (style & SS_CENTERIMAGE)
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    // Comes after the switch, so the sunken panel replaces a frame chosen there.
    if (style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Long text wraps for plain left and centred statics; the other types do not wrap.
    label->setWordWrap((style & SS_TYPEMASK) == SS_LEFT || (style & SS_TYPEMASK) == SS_CENTER);
    return label;
}

QWidget* CreateComboWidget(DWORD style, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // The low two bits hold the combo type: simple and drop-down ones have a text field, a pure
    // drop-down list has none and its lineEdit() is null.
    combo->setEditable((style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE);
    // Without NoInsert, Qt would add typed text to the list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    if (combo->lineEdit())
        combo->lineEdit()->setMaxLength(32767);
    return combo;
}

// Rows of an owner-drawn list box are painted by its DrawItem into a bitmap of the row.
class OwnerDrawnListRows : public QStyledItemDelegate {
public:
    explicit OwnerDrawnListRows(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Looked up when painting, because the CListBox is bound after the delegate is made;
        // without one, Qt draws the row.
        auto* box = dynamic_cast<CListBox*>(CWnd::FromHandlePermanent(m_list));
        if (!box) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const CRect bounds(option.rect);
        CBitmap bitmap;
        // DrawItem works on a CDC, so the row is drawn into this bitmap first and the finished
        // picture is then copied through the view's painter.
        bitmap.CreateCompatibleBitmap(nullptr, bounds.Width(), bounds.Height());
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&bitmap);
            // Filled before the origin moves, while (0, 0) is still the bitmap's corner.
            dc.FillSolidRect(0, 0, bounds.Width(), bounds.Height(), GetSysColor(COLOR_WINDOW));
            dc.SetViewportOrg(-bounds.left, -bounds.top);
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_LISTBOX;
            draw.CtlID = static_cast<UINT>(box->GetDlgCtrlID());
            draw.itemID = static_cast<UINT>(index.row());
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
            draw.hwndItem = m_list;
            draw.hDC = dc.GetSafeHdc();
            draw.rcItem = bounds;
            draw.itemData = box->GetItemData(index.row());
            box->DrawItem(&draw);
        }
        // The CDC has ended with the block above, so it no longer holds the bitmap when the
        // picture is read.
        painter->drawImage(option.rect, bitmap.toQImage());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (auto* box = dynamic_cast<CListBox*>(CWnd::FromHandlePermanent(m_list))) {
            MEASUREITEMSTRUCT measure;
            measure.CtlType = ODT_LISTBOX;
            measure.CtlID = static_cast<UINT>(box->GetDlgCtrlID());
            measure.itemID = static_cast<UINT>(index.row());
            // Qt's height is the starting value, so a MeasureItem that sets nothing keeps it. The
            // question is put per row, and the width remains Qt's.
            measure.itemHeight = static_cast<UINT>(size.height());
            box->MeasureItem(&measure);
            size.setHeight(static_cast<int>(measure.itemHeight));
        }
        return size;
    }

private:
    QListWidget* m_list;
};

QWidget* CreateListBoxWidget(DWORD style, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
        list->setItemDelegate(new OwnerDrawnListRows(list));
        // A scroll of the rows reaches the list as WM_VSCROLL.
        QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [list](int value) {
            // The scroll bar signals whenever its value changes, whether by the operator or by the
            // program. The position is cut to 16 bits because it shares wParam with the scroll
            // code.
            if (CWnd* wnd = CWnd::FromHandlePermanent(list))
                wnd->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(value)), 0);
        });
    }
    // The toggling mode is tested first and wins if both styles are set.
    if (style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else if (style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// A click into a date field selects the part clicked (year, month, day, ...), so that typed
// digits replace it instead of being refused by a part that is already full.
class PickerSectionClick : public QObject {
public:
    explicit PickerSectionClick(QDateTimeEdit* picker) : QObject(picker), m_picker(picker) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The press has already moved the cursor, so on release the current section is the one
        // clicked. Returning false lets the text field handle the click as well.
        if (event->type() == QEvent::MouseButtonRelease)
            m_picker->setSelectedSection(m_picker->currentSection());
        return false;
    }

private:
    QDateTimeEdit* m_picker;
};

QWidget* CreateDateTimeWidget(DWORD style, QWidget* parent)
{
    auto* picker = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    // The text field inside the picker receives the mouse events, so the filter sits there and not
    // on the picker; being the picker's child, it is deleted with it.
    if (auto* text = picker->findChild<QLineEdit*>())
        text->installEventFilter(new PickerSectionClick(picker));
    // The whole mask is compared because DTS_TIMEFORMAT in the Windows headers includes the
    // DTS_UPDOWN bit; testing for a nonzero result would turn an up-down date field into a time
    // field.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) {
        picker->setDisplayFormat("HH:mm:ss");
    } else {
        picker->setDisplayFormat("yyyy-MM-dd");
        picker->setCalendarPopup(!(style & DTS_UPDOWN));
    }
    // "No date" is the lowest date, shown blank.
    if (style & DTS_SHOWNONE) {
        // SetTime, GetTime and SetRange rely on this minimum standing for "no date". The special
        // text is a space because Qt treats an empty one as not set.
        picker->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        picker->setSpecialValueText(" ");
    }
    return picker;
}

QWidget* CreateSpinWidget(DWORD style, QWidget* parent)
{
    // An up-down control is modelled by a scroll bar: its arrows ask for steps, and its range and
    // value hold the position. ConnectNotifications routes the arrow steps to
    // CSpinButtonCtrl::Step.
    auto* bar = new QScrollBar((style & UDS_HORZ) ? Qt::Horizontal : Qt::Vertical, parent);
    bar->setRange(0, 100);
    bar->setPageStep(1);
    // A vertical bar would grow downwards; inverted, its values grow upwards as on an up-down
    // control.
    bar->setInvertedAppearance(!(style & UDS_HORZ));
    return bar;
}

int ClampIndex(int index, int count)
{
    // An index outside the list becomes -1 rather than the nearest valid one: with 3 items, 2
    // stays 2 and 3 gives -1. Callers take the negative value as "no item".
    return index < 0 || index >= count ? -1 : index;
}

QString FromCrLfLines(const QString& text)
{
    // Qt's plain text edit works with single line feeds, the Windows side with CR LF pairs; text
    // is converted on the way in here and on the way out by ToCrLfLines.
    QString lines = text;
    lines.replace("\r\n", "\n");
    return lines;
}

QString ToCrLfLines(const QString& text)
{
    QString lines = text;
    // Expects lines ending in a bare line feed, as toPlainText gives them; a CR already there
    // would be doubled.
    lines.replace("\n", "\r\n");
    return lines;
}

// Finds an item by prefix (or whole text), from the one after startAfter, wrapping round.
template <class TextAt>
int FindItem(int count, int startAfter, const QString& wanted, bool exact, TextAt textAt)
{
    if (count == 0)
        return -1;
    // The item at startAfter is looked at last: with 4 items and startAfter 2 the order is 3, 0,
    // 1, 2. A start of -1, or one past the end, begins at 0.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const QString text = textAt(index);
        const bool found =
            exact ? text.compare(wanted, Qt::CaseInsensitive) == 0 : text.startsWith(wanted, Qt::CaseInsensitive);
        if (found)
            return index;
    }
    // Equal to CB_ERR and LB_ERR, so the combo and list searches can return it unchanged.
    return -1;
}

// Sorted lists (CBS_SORT, LBS_SORT) insert in order; others append.
int SortedPosition(int count, const QString& text, bool sorted, const std::function<QString(int)>& textAt)
{
    if (!sorted)
        return count;
    // Counts on the items being in order already. An equal text goes behind the existing ones
    // because of <=: "b" added to a, b, c lands at 2.
    int position = 0;
    while (position < count && QString::localeAwareCompare(textAt(position), text) <= 0)
        ++position;
    return position;
}

}  // namespace

// ---- the layer's bookkeeping of control widgets ----

namespace afxwin {

void SetWidgetClass(QWidget* widget, const char* className)
{
    // MakeWrapperFor reads this name back to choose the object type for a widget.
    widget->setProperty("afxClass", QString(className));
}
QString WidgetClass(const QWidget* widget)
{
    return widget->property("afxClass").toString();
}
namespace {

// What the layer keeps for each of its widgets. Control lookups walk a
// parent's children on every call, so these are plain fields rather than
// dynamic properties, whose lookup goes through the class's property table.
struct LayerTag {
    int id = 0;
    qint64 order = 0;  // 0: not a window of the layer
    bool dead = false;
};

std::unordered_map<const QObject*, LayerTag>& LayerTags()
{
    static std::unordered_map<const QObject*, LayerTag> tags;
    return tags;
}

LayerTag& TagOf(QWidget* widget)
{
    // The first use of a widget makes its entry and hooks its destruction. Erasing matters because
    // a later widget may get the same address and would inherit the id and the dead mark. The
    // returned reference stays valid while other entries are added.
    auto [entry, added] = LayerTags().try_emplace(widget);
    if (added)
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { LayerTags().erase(gone); });
    return entry->second;
}

const LayerTag* FindTag(const QWidget* widget)
{
    // Looks without adding, so asking about a foreign widget leaves no entry behind; null means
    // that it has no tag.
    const auto entry = LayerTags().find(widget);
    return entry == LayerTags().end() ? nullptr : &entry->second;
}

}  // namespace

void SetWidgetId(QWidget* widget, int id)
{
    TagOf(widget).id = id;
}

void MarkLayerWidget(QWidget* widget)
{
    // Numbers start at 1 and rise in the order of marking across the whole process; marking a
    // widget again keeps its first number.
    static qint64 order = 0;
    LayerTag& tag = TagOf(widget);
    if (tag.order == 0)
        tag.order = ++order;
}
int WidgetId(const QWidget* widget)
{
    const LayerTag* tag = FindTag(widget);
    return tag ? tag->id : 0;
}
qint64 LayerOrder(const QWidget* widget)
{
    const LayerTag* tag = FindTag(widget);
    return tag ? tag->order : 0;
}
void MarkDead(QWidget* widget)
{
    // A dead widget may still exist for a while. FindLayerChild passes over it and NotifyCommand
    // sends nothing for it, so a new control with the same id can be found in its place.
    TagOf(widget).dead = true;
}
bool IsDead(const QWidget* widget)
{
    const LayerTag* tag = FindTag(widget);
    return tag && tag->dead;
}

QWidget* FindLayerChild(const QWidget* parent, int id)
{
    // The child first in layer order, as the sorted walk of the children would
    // meet it: the lowest number wins, and among equal ones the earliest child.
    QWidget* found = nullptr;
    qint64 foundOrder = 0;
    // Looks at the direct children in a single pass instead of sorting them. With id 5 on children
    // of order 7 and 3, the one of order 3 is returned.
    for (QObject* object : parent->children()) {
        if (!object->isWidgetType())
            continue;
        const LayerTag* tag = FindTag(static_cast<QWidget*>(object));
        if (!tag || tag->id != id || tag->order == 0 || tag->dead)
            continue;
        auto* widget = static_cast<QWidget*>(object);
        // Windows of their own, such as dialogs opened from the parent, can be its Qt children but
        // are not its controls.
        if (widget->isWindow() || (found && tag->order >= foundOrder))
            continue;
        found = widget;
        foundOrder = tag->order;
    }
    return found;
}

QString WidgetText(const QWidget* widget)
{
    // A widget filling a dock shows its caption on the dock's title bar, so this test precedes the
    // ones by type. SetWidgetText begins with the same two tests, which keeps reading and writing
    // on the same title.
    if (auto* dock = qobject_cast<const QDockWidget*>(widget->parentWidget()); dock && dock->widget() == widget)
        return dock->windowTitle();
    if (widget->isWindow())
        return widget->windowTitle();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return ToCrLfLines(plain->toPlainText());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* picker = qobject_cast<const QDateTimeEdit*>(widget))
        return picker->text();
    // Widgets of other types keep their text in a property, which SetWidgetText writes.
    return widget->property("afxText").toString();
}

void SetWidgetText(QWidget* widget, const QString& text)
{
    if (auto* dock = qobject_cast<QDockWidget*>(widget->parentWidget()); dock && dock->widget() == widget)
        dock->setWindowTitle(text);
    else if (widget->isWindow())
        widget->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(FromCrLfLines(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo takes the text into its field whether or not the list has it. A pure
        // list selects the matching item, ignoring case, and loses its selection when there is
        // none.
        if (combo->isEditable())
            combo->setEditText(text);
        else {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
        }
    } else
        widget->setProperty("afxText", text);
}

CWnd* MakeWrapperFor(QWidget* widget)
{
    // The names are compared exactly as CreateControlWidget stores them, not as a caller may have
    // spelled the class. An unknown name gives a plain CWnd. The new object is not yet bound to
    // the widget.
    const QString kind = WidgetClass(widget);
    if (kind == "Button")
        return new CButton;
    if (kind == "Edit")
        return new CEdit;
    if (kind == "Static")
        return new CStatic;
    if (kind == "ComboBox")
        return new CComboBox;
    if (kind == "ListBox")
        return new CListBox;
    if (kind == "SysListView32")
        return new CListCtrl;
    if (kind == "SysTreeView32")
        return new CTreeCtrl;
    if (kind == "SysTabControl32")
        return new CTabCtrl;
    if (kind == "SysDateTimePick32")
        return new CDateTimeCtrl;
    if (kind == "msctls_progress32")
        return new CProgressCtrl;
    if (kind == "msctls_updown32")
        return new CSpinButtonCtrl;
    return new CWnd;
}

// Sends a control's command notification to its parent, through whichever object stands for it.
void NotifyCommand(QWidget* widget, UINT code)
{
    // A widget marked dead stays silent: signals that Qt emits while it is being taken down must
    // not reach the parent's handlers.
    if (IsDead(widget))
        return;
    CWnd* control = CWnd::FromHandle(widget);
    CWnd* parent = control ? control->GetParent() : nullptr;
    // The low word carries the id and the high word the code, as WM_COMMAND handlers expect;
    // lParam names the sending widget.
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(afxwin::WidgetId(widget), code), reinterpret_cast<LPARAM>(widget));
}

namespace {

void Command(QWidget* widget, UINT code)
{
    NotifyCommand(widget, code);
}

LRESULT Notify(QWidget* widget, NMHDR& header, UINT code)
{
    CWnd* control = CWnd::FromHandle(widget);
    CWnd* parent = control ? control->GetParent() : nullptr;
    // Fills the three common fields, so callers can pass an empty header. The parent's answer is
    // returned, or 0 when there is no parent.
    header.hwndFrom = widget;
    header.idFrom = static_cast<UINT_PTR>(afxwin::WidgetId(widget));
    header.code = code;
    return parent ? parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// Focus changes of edits and combo boxes become EN_/CBN_ SETFOCUS and KILLFOCUS.
class FocusWatcher : public QObject {
public:
    // The watcher is a child of the control and is deleted with it. The control that reports and
    // the widget that has the focus can differ: an editable combo box is watched through its line
    // edit but reports as the combo box.
    FocusWatcher(QWidget* control, UINT setCode, UINT killCode)
        : QObject(control), m_control(control), m_set(setCode), m_kill(killCode)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            Command(m_control, m_set);
        else if (event->type() == QEvent::FocusOut)
            Command(m_control, m_kill);
        // Returning false passes the event on, which the widget needs for its own focus handling.
        return false;
    }

private:
    QWidget* m_control;
    UINT m_set;
    UINT m_kill;
};

// A date picker that loses the focus notifies NM_KILLFOCUS.
class PickerFocusWatcher : public QObject {
public:
    explicit PickerFocusWatcher(QWidget* picker) : QObject(picker), m_picker(picker) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            NMHDR header;
            Notify(m_picker, header, NM_KILLFOCUS);
        }
        return false;
    }

private:
    QWidget* m_picker;
};

void WatchFocus(QWidget* control, QWidget* focusTarget, UINT setCode, UINT killCode)
{
    focusTarget->installEventFilter(new FocusWatcher(control, setCode, killCode));
}

}  // namespace

void ConnectNotifications(QWidget* widget)
{
    // The branch is chosen by the Qt class, and the widget serves as the context of its own
    // connections, which thus end with it.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [button] { Command(button, BN_CLICKED); });
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // EN_UPDATE comes first, as before a changed text is shown.
        QObject::connect(line, &QLineEdit::textChanged, line, [line] {
            // textChanged fires for changes made by the program too, so SetWidgetText with a new
            // text on an edit sends both messages.
            Command(line, EN_UPDATE);
            Command(line, EN_CHANGE);
        });
        WatchFocus(line, line, EN_SETFOCUS, EN_KILLFOCUS);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [plain] {
            Command(plain, EN_UPDATE);
            Command(plain, EN_CHANGE);
        });
        WatchFocus(plain, plain, EN_SETFOCUS, EN_KILLFOCUS);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated fires on the operator's choice, not on setCurrentIndex, so a selection made by
        // the program is silent.
        QObject::connect(combo, &QComboBox::activated, combo, [combo] { Command(combo, CBN_SELCHANGE); });
        if (combo->lineEdit()) {
            // textEdited, unlike textChanged, leaves out texts set by the program.
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                             [combo] { Command(combo, CBN_EDITCHANGE); });
            WatchFocus(combo, combo->lineEdit(), CBN_SETFOCUS, CBN_KILLFOCUS);
        } else {
            WatchFocus(combo, combo, CBN_SETFOCUS, CBN_KILLFOCUS);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] { Command(list, LBN_SELCHANGE); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] { Command(list, LBN_DBLCLK); });
    } else if (auto* tabs = dynamic_cast<TabControlWidget*>(widget)) {
        QObject::connect(tabs->Bar(), &QTabBar::currentChanged, tabs, [tabs] {
            // The message comes from the whole tab control, whose id the parent knows, not from
            // the bar inside it.
            NMHDR header;
            Notify(tabs, header, TCN_SELCHANGE);
        });
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(widget)) {
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, picker, [picker] {
            NMHDR header;
            Notify(picker, header, DTN_DATETIMECHANGE);
        });
        picker->installEventFilter(new PickerFocusWatcher(picker));
    } else if (auto* spin = qobject_cast<QScrollBar*>(widget)) {
        QObject::connect(spin, &QScrollBar::actionTriggered, spin, [spin](int action) {
            // Only the two arrow steps are turned into Step; other actions, such as dragging the
            // slider, stay with the scroll bar.
            if (action != QAbstractSlider::SliderSingleStepAdd && action != QAbstractSlider::SliderSingleStepSub)
                return;
            auto* control = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(spin));
            const int delta = action == QAbstractSlider::SliderSingleStepAdd ? 1 : -1;
            if (control) {
                const QSignalBlocker quiet(spin);
                // actionTriggered comes after the slider position has moved and before the value
                // follows. Putting the position back to the value undoes Qt's step, so that Step
                // can first ask the parent and then set the position itself.
                spin->setSliderPosition(spin->value());
                control->Step(delta);
            }
        });
    }
}

QWidget* CreateControlWidget(const QString& className, DWORD style, QWidget* parent)
{
    QWidget* widget = nullptr;
    // Class names match in any letter case, as in Windows; the name stored afterwards has the
    // fixed spelling that MakeWrapperFor compares. An unknown class becomes a left-aligned static.
    const QString kind = className.toLower();
    const char* name = nullptr;
    if (kind == "button") {
        widget = CreateButtonWidget(style, parent);
        name = "Button";
    } else if (kind == "edit") {
        widget = CreateEditWidget(style, parent);
        name = "Edit";
    } else if (kind == "static") {
        widget = CreateStaticWidget(style, parent);
        name = "Static";
    } else if (kind == "combobox") {
        widget = CreateComboWidget(style, parent);
        name = "ComboBox";
    } else if (kind == "listbox") {
        widget = CreateListBoxWidget(style, parent);
        name = "ListBox";
    } else if (kind == "syslistview32") {
        widget = CListCtrl::CreateListWidget(style, parent);
        name = "SysListView32";
    } else if (kind == "systreeview32") {
        widget = CTreeCtrl::CreateTreeWidget(style, parent);
        name = "SysTreeView32";
    } else if (kind == "systabcontrol32") {
        widget = new TabControlWidget(parent);
        name = "SysTabControl32";
    } else if (kind == "sysdatetimepick32") {
        widget = CreateDateTimeWidget(style, parent);
        name = "SysDateTimePick32";
    } else if (kind == "msctls_progress32") {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        widget = bar;
        name = "msctls_progress32";
    } else if (kind == "msctls_updown32") {
        widget = CreateSpinWidget(style, parent);
        name = "msctls_updown32";
    } else {
        widget = CreateStaticWidget(SS_LEFT, parent);
        name = "Static";
    }
    SetWidgetClass(widget, name);
    MarkLayerWidget(widget);
    widget->setProperty("afxStyle", static_cast<uint>(style));
    widget->setEnabled(!(style & WS_DISABLED));
    widget->setVisible((style & WS_VISIBLE) != 0);
    // Connected last, so that the settings made above send no notifications to the parent.
    ConnectNotifications(widget);
    return widget;
}

}  // namespace afxwin

// ---- CControl ----

BOOL CControl::CreateControl(const char* className, const CString& text, DWORD style, const RECT& rect, CWnd* parent,
                             UINT id)
{
    AfxEnsureApplication();
    // One object holds one widget at a time, and a control needs a parent that exists as a window;
    // otherwise nothing is created.
    if (m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    QWidget* widget = afxwin::CreateControlWidget(className, style | WS_CHILD, parent->m_hWnd);
    widget->setGeometry(CRect(rect).toQRect());
    // Ids are kept as signed 16-bit numbers: 65535, the usual id of static texts, becomes -1. The
    // id is set before the text, because setting the text of an edit already sends notifications
    // that carry it.
    afxwin::SetWidgetId(widget, static_cast<int>(static_cast<short>(id)));
    afxwin::SetWidgetText(widget, text.toQString());
    // Style and ownership are set before the binding and WM_CREATE is sent after it, so a handler
    // finds the control complete.
    m_style = style | WS_CHILD;
    m_ownsWidget = true;
    BindWidget(widget, false);
    CREATESTRUCT create;
    create.style = m_style;
    create.hwndParent = parent->m_hWnd;
    create.x = rect.left;
    create.y = rect.top;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    // A handler can refuse the control by answering -1; the finished widget is then destroyed and
    // the caller gets FALSE.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// ---- CButton ----

BOOL CButton::Create(const CString& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("Button", caption, style, rect, parent, id);
}

int CButton::GetCheck() const
{
    // Goes through a message, so that a class handling BM_GETCHECK itself sees this request like
    // one sent from outside. The const_cast is there for SendMessage.
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

// A disabled button takes no click.
void CButton::Click()
{
    // click() behaves like the mouse: it toggles a check box and then emits clicked, from which
    // BN_CLICKED follows. SetCheck does not emit clicked and thus does not notify.
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd); button && button->isEnabled())
        button->click();
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    switch (message) {
    case BM_GETCHECK: {
        // The partly checked state is tested first, because Qt reports such a box as checked too.
        if (auto* box = qobject_cast<QCheckBox*>(m_hWnd))
            return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                   : box->isChecked()                        ? BST_CHECKED
                                                             : BST_UNCHECKED;
        return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }
    case BM_SETCHECK:
        if (auto* box = qobject_cast<QCheckBox*>(m_hWnd)) {
            // BST_INDETERMINATE is nonzero as well, so it has to be singled out before the general
            // test for checked.
            box->setCheckState(wParam == BST_INDETERMINATE ? Qt::PartiallyChecked
                               : wParam                    ? Qt::Checked
                                                           : Qt::Unchecked);
        } else if (auto* radio = qobject_cast<QRadioButton*>(m_hWnd)) {
            // Setting one radio button leaves the others of its group as they are.
            QButtonGroup* group = radio->group();
            // An exclusive group would uncheck the other buttons and refuse to clear the one that
            // is checked, so exclusivity is lifted for this one change.
            if (group)
                group->setExclusive(false);
            radio->setChecked(wParam != 0);
            if (group)
                group->setExclusive(true);
        }
        return 0;
    case BM_CLICK: Click(); return 0;
    default: return CControl::DefWindowProc(message, wParam, lParam);
    }
}

// ---- CEdit ----

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("Edit", CString(), style, rect, parent, id);
}

void CEdit::SetLimitText(UINT maxChars)
{
    SendMessage(EM_LIMITTEXT, maxChars);
}
UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT));
}

void CEdit::SetSel(int start, int end, BOOL)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void CEdit::GetSel(int& start, int& end) const
{
    // Both ends are 0 when there is no edit widget. A line edit without a selection reports -1 as
    // its start, so the cursor position then stands for both ends.
    start = end = 0;
    if (auto* line = qobject_cast<QLineEdit*>(m_hWnd)) {
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_hWnd)) {
        start = plain->textCursor().selectionStart();
        end = plain->textCursor().selectionEnd();
    }
}

void CEdit::ReplaceSel(const CString& text, BOOL)
{
    // Both calls replace the selected text, or insert at the cursor when nothing is selected.
    if (auto* line = qobject_cast<QLineEdit*>(m_hWnd))
        line->insert(text.toQString());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_hWnd))
        plain->insertPlainText(text.toQString());
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly));
    return TRUE;
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_hWnd))
        line->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

int CEdit::GetLineCount() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_hWnd))
        return plain->document()->blockCount();
    return 1;
}

void CEdit::TypeText(const CString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_hWnd)) {
        // Acts like an operator who overtypes the field: insert passes the validator, which
        // setText would skip.
        line->selectAll();
        line->insert(text.toQString());
    } else {
        SetWindowText(text);
    }
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* line = qobject_cast<QLineEdit*>(m_hWnd);
    auto* plain = qobject_cast<QPlainTextEdit*>(m_hWnd);
    switch (message) {
    case EM_LIMITTEXT:
        // A limit of 0 means the largest size, not an empty field.
        if (line)
            line->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
        else
            m_hWnd->setProperty("afxLimit", static_cast<int>(wParam));
        return 0;
    case EM_GETLIMITTEXT: return line ? line->maxLength() : m_hWnd->property("afxLimit").toInt();
    case EM_SETSEL: {
        const int start = static_cast<int>(wParam);
        const int end = static_cast<int>(lParam);
        if (line) {
            // A negative start removes the selection, and a negative or too large end means the
            // end of the text. For "hello", (0, -1) selects the 5 characters, and (1, 3) becomes
            // setSelection(1, 2), as Qt takes a length.
            if (start < 0)
                line->deselect();
            else if (end < 0 || end > line->text().size())
                line->setSelection(start, static_cast<int>(line->text().size()) - start);
            else
                line->setSelection(start, end - start);
        } else if (plain) {
            QTextCursor cursor = plain->textCursor();
            // characterCount includes the closing paragraph mark, so a text of 5 characters counts
            // 6 and the last valid position is 5.
            const int length = plain->document()->characterCount() - 1;
            // The first position sets the anchor and the second moves the cursor with the anchor
            // kept, which makes the selection. Both are clamped because setPosition refuses
            // positions outside the document.
            cursor.setPosition(std::clamp(start, 0, length));
            cursor.setPosition(end < 0 ? length : std::clamp(end, 0, length), QTextCursor::KeepAnchor);
            // textCursor() returned a copy, so the selection takes effect when the cursor is set
            // back.
            plain->setTextCursor(cursor);
        }
        return 0;
    }
    case EM_SETREADONLY:
        if (line)
            line->setReadOnly(wParam != 0);
        else if (plain)
            plain->setReadOnly(wParam != 0);
        return TRUE;
    case EM_SCROLLCARET:
        if (plain)
            plain->ensureCursorVisible();
        return TRUE;
    default: return CControl::DefWindowProc(message, wParam, lParam);
    }
}

// ---- CStatic ----

BOOL CStatic::Create(const CString& text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("Static", text, style, rect, parent, id);
}

void CStatic::SetBitmap(CBitmap* bitmap)
{
    // The label gets its own copy of the picture, so the CBitmap may change or go afterwards; a
    // null bitmap leaves the label as it is.
    if (auto* label = qobject_cast<QLabel*>(m_hWnd); label && bitmap)
        label->setPixmap(QPixmap::fromImage(bitmap->toQImage()));
}

// ---- CComboBox ----

namespace {
QComboBox* ComboOf(const CWnd* wnd)
{
    // Gives null for an object without a widget or with one of another type; the methods below
    // test for that and answer with an error, 0, an empty text or nothing.
    return qobject_cast<QComboBox*>(wnd->m_hWnd);
}
}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CreateControl("ComboBox", CString(), style, rect, parent, id))
        return FALSE;
    // In Windows the height given for a combo box includes its open list. CreateControl has
    // applied the rectangle as it is, so MoveWindow runs once more to cut it to the closed field.
    MoveWindow(&rect);
    return TRUE;
}

void CComboBox::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    // A height of 120 becomes 24 for a field whose size hint is 24; a smaller height is kept.
    if (m_hWnd)
        height = std::min(height, m_hWnd->sizeHint().height());
    CWnd::MoveWindow(x, y, width, height, repaint);
}

void CComboBox::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

int CComboBox::AddString(const CString& text)
{
    QComboBox* combo = ComboOf(this);
    if (!combo)
        return CB_ERR;
    // With CBS_SORT the place depends on the texts already there, so the new item need not be the
    // last one; callers that attach data must use the returned index.
    const int position = SortedPosition(combo->count(), text.toQString(), GetStyle() & CBS_SORT,
                                        [combo](int i) { return combo->itemText(i); });
    return InsertString(position, text);
}

int CComboBox::InsertString(int index, const CString& text)
{
    QComboBox* combo = ComboOf(this);
    if (!combo)
        return CB_ERR;
    // A negative index, or one past the end, appends.
    const int position = index < 0 || index > combo->count() ? combo->count() : index;
    const QSignalBlocker quiet(combo);
    // Qt selects the first item put into an empty list and changes the field's text along with the
    // selection, so both are saved here and put back below.
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    // With item 2 selected, inserting at 1 moves the selection to 3 so that it stays on the same
    // text, while inserting at 3 leaves it at 2.
    const int selected = combo->currentIndex();
    combo->insertItem(position, text.toQString(), QVariant::fromValue<qulonglong>(0));
    // An insertion does not select anything (the list had no selection, it keeps none).
    combo->setCurrentIndex(selected < 0 ? -1 : (selected >= position ? selected + 1 : selected));
    if (combo->isEditable())
        combo->setEditText(editText);
    return position;
}

int CComboBox::DeleteString(UINT index)
{
    QComboBox* combo = ComboOf(this);
    if (!combo || static_cast<int>(index) >= combo->count())
        return CB_ERR;
    const QSignalBlocker quiet(combo);
    combo->removeItem(static_cast<int>(index));
    // The answer is the number of items left, as for CB_DELETESTRING, not the index removed.
    return combo->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = ComboOf(this)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (combo->isEditable())
            combo->setEditText(QString());
    }
}

int CComboBox::GetCount() const
{
    return ComboOf(this) ? ComboOf(this)->count() : 0;
}
int CComboBox::GetCurSel() const
{
    return ComboOf(this) ? ComboOf(this)->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    QComboBox* combo = ComboOf(this);
    if (!combo)
        return CB_ERR;
    // A selection by the program is silent; PickItem is the call that tells the parent. An invalid
    // index clears the selection and the field's text, and gives -1.
    const QSignalBlocker quiet(combo);
    const int valid = ClampIndex(index, combo->count());
    combo->setCurrentIndex(valid);
    if (valid < 0 && combo->isEditable())
        combo->setEditText(QString());
    return valid;
}

void CComboBox::GetLBText(int index, CString& text) const
{
    // An invalid index gives an empty text, so GetLBTextLen gives 0 for it.
    QComboBox* combo = ComboOf(this);
    text = combo && ClampIndex(index, combo->count()) >= 0 ? CString(combo->itemText(index)) : CString();
}

int CComboBox::GetLBTextLen(int index) const
{
    CString text;
    GetLBText(index, text);
    return text.GetLength();
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    QComboBox* combo = ComboOf(this);
    if (!combo || ClampIndex(index, combo->count()) < 0)
        return CB_ERR;
    // Stored as a 64-bit number, wide enough for a pointer; InsertString starts it at 0.
    combo->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    QComboBox* combo = ComboOf(this);
    // The error is -1 turned unsigned, so a caller must compare with the same cast of CB_ERR.
    if (!combo || ClampIndex(index, combo->count()) < 0)
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(combo->itemData(index).toULongLong());
}

int CComboBox::FindString(int startAfter, const CString& prefix) const
{
    QComboBox* combo = ComboOf(this);
    return combo ? FindItem(combo->count(), startAfter, prefix.toQString(), false,
                            [combo](int i) { return combo->itemText(i); })
                 : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, const CString& text) const
{
    QComboBox* combo = ComboOf(this);
    return combo ? FindItem(combo->count(), startAfter, text.toQString(), true,
                            [combo](int i) { return combo->itemText(i); })
                 : CB_ERR;
}

int CComboBox::SelectString(int startAfter, const CString& prefix)
{
    // The prefix search ignores case and starts behind startAfter; when nothing matches, the
    // present selection stays.
    const int index = FindString(startAfter, prefix);
    if (index != CB_ERR)
        SetCurSel(index);
    return index;
}

BOOL CComboBox::LimitText(int maxChars)
{
    QComboBox* combo = ComboOf(this);
    // A pure drop-down list has no field to limit and gives FALSE.
    if (!combo || !combo->lineEdit())
        return FALSE;
    combo->lineEdit()->setMaxLength(maxChars == 0 ? 32767 : maxChars);
    return TRUE;
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (QComboBox* combo = ComboOf(this))
        show ? combo->showPopup() : combo->hidePopup();
}

void CComboBox::PickItem(int index)
{
    QComboBox* combo = ComboOf(this);
    if (!combo || ClampIndex(index, combo->count()) < 0)
        return;
    // Selects first and then emits, so a CBN_SELCHANGE handler that asks GetCurSel gets the new
    // item. SetCurSel is silent, hence the signal by hand.
    SetCurSel(index);
    emit combo->activated(index);
}

// Texts travel as zero-terminated UTF-16 in lParam (CString::GetString()).
LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Called just in the cases that carry a text. In others lParam can be a plain number, such as
    // item data, and must not be read as a pointer; null gives an empty text.
    auto text = [lParam] {
        return lParam ? CString(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam))) : CString();
    };
    switch (message) {
    case CB_GETCOUNT: return GetCount();
    case CB_GETCURSEL: return GetCurSel();
    case CB_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case CB_RESETCONTENT: ResetContent(); return 0;
    case CB_DELETESTRING: return DeleteString(static_cast<UINT>(wParam));
    case CB_GETITEMDATA: return static_cast<LRESULT>(GetItemData(static_cast<int>(wParam)));
    case CB_SETITEMDATA: return SetItemData(static_cast<int>(wParam), static_cast<DWORD_PTR>(lParam));
    case CB_ADDSTRING: return AddString(text());
    case CB_INSERTSTRING: return InsertString(static_cast<int>(wParam), text());
    case CB_FINDSTRING: return FindString(static_cast<int>(wParam), text());
    case CB_FINDSTRINGEXACT: return FindStringExact(static_cast<int>(wParam), text());
    case CB_SELECTSTRING: return SelectString(static_cast<int>(wParam), text());
    default: return CControl::DefWindowProc(message, wParam, lParam);
    }
}

// ---- CListBox ----

namespace {
QListWidget* ListBoxOf(const CWnd* wnd)
{
    return qobject_cast<QListWidget*>(wnd->m_hWnd);
}
}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("ListBox", CString(), style, rect, parent, id);
}

int CListBox::AddString(const CString& text)
{
    QListWidget* list = ListBoxOf(this);
    if (!list)
        return LB_ERR;
    // item(i) is valid in the callback because SortedPosition asks just for positions below the
    // count.
    const int position = SortedPosition(list->count(), text.toQString(), GetStyle() & LBS_SORT,
                                        [list](int i) { return list->item(i)->text(); });
    return InsertString(position, text);
}

int CListBox::InsertString(int index, const CString& text)
{
    QListWidget* list = ListBoxOf(this);
    if (!list)
        return LB_ERR;
    const int position = index < 0 || index > list->count() ? list->count() : index;
    // Mutes the list's own signals, and with them LBN_SELCHANGE; the model behind the list still
    // tells the view to redraw.
    const QSignalBlocker quiet(list);
    auto* item = new QListWidgetItem(text.toQString());
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    // The list owns the item from here on; DeleteString gets it back with takeItem and has to
    // delete it.
    list->insertItem(position, item);
    return position;
}

int CListBox::DeleteString(UINT index)
{
    QListWidget* list = ListBoxOf(this);
    if (!list || static_cast<int>(index) >= list->count())
        return LB_ERR;
    const QSignalBlocker quiet(list);
    delete list->takeItem(static_cast<int>(index));
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = ListBoxOf(this)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

int CListBox::GetCount() const
{
    return ListBoxOf(this) ? ListBoxOf(this)->count() : 0;
}

int CListBox::GetCurSel() const
{
    QListWidget* list = ListBoxOf(this);
    if (!list)
        return LB_ERR;
    // In single selection the current row can remain after the selection is cleared, so the
    // selected item is asked for: after SetCurSel(-1) the answer is LB_ERR. In the other modes the
    // current row counts, selected or not.
    if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    return list->currentRow();
}

int CListBox::SetCurSel(int index)
{
    QListWidget* list = ListBoxOf(this);
    if (!list)
        return LB_ERR;
    const QSignalBlocker quiet(list);
    const int valid = ClampIndex(index, list->count());
    // Clearing first is what makes -1 deselect, since no row is set afterwards.
    list->clearSelection();
    if (valid >= 0)
        list->setCurrentRow(valid, QItemSelectionModel::ClearAndSelect);
    return valid < 0 && index >= 0 ? LB_ERR : valid;
}

int CListBox::GetSel(int index) const
{
    QListWidget* list = ListBoxOf(this);
    if (!list || ClampIndex(index, list->count()) < 0)
        return LB_ERR;
    return list->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    QListWidget* list = ListBoxOf(this);
    if (!list)
        return LB_ERR;
    const QSignalBlocker quiet(list);
    // An index of -1 means the whole list; other invalid indexes are errors.
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(select != FALSE);
        return 0;
    }
    if (ClampIndex(index, list->count()) < 0)
        return LB_ERR;
    list->item(index)->setSelected(select != FALSE);
    return 0;
}

int CListBox::GetSelCount() const
{
    return ListBoxOf(this) ? static_cast<int>(ListBoxOf(this)->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int maxItems, int* items) const
{
    QListWidget* list = ListBoxOf(this);
    if (!list)
        return LB_ERR;
    int found = 0;
    // Fills the caller's array in rising order and stops at maxItems, so the array needs room for
    // that many numbers. With 3 rows selected and room for 2, the first two are returned.
    for (int i = 0; i < list->count() && found < maxItems; ++i) {
        if (list->item(i)->isSelected())
            items[found++] = i;
    }
    return found;
}

void CListBox::GetText(int index, CString& text) const
{
    QListWidget* list = ListBoxOf(this);
    text = list && ClampIndex(index, list->count()) >= 0 ? CString(list->item(index)->text()) : CString();
}

int CListBox::GetTextLen(int index) const
{
    CString text;
    GetText(index, text);
    return text.GetLength();
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    QListWidget* list = ListBoxOf(this);
    if (!list || ClampIndex(index, list->count()) < 0)
        return LB_ERR;
    // The user role holds the number apart from the shown text, so the two change independently.
    list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    QListWidget* list = ListBoxOf(this);
    if (!list || ClampIndex(index, list->count()) < 0)
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(list->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::FindString(int startAfter, const CString& prefix) const
{
    QListWidget* list = ListBoxOf(this);
    return list ? FindItem(list->count(), startAfter, prefix.toQString(), false,
                           [list](int i) { return list->item(i)->text(); })
                : LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const CString& text) const
{
    QListWidget* list = ListBoxOf(this);
    return list ? FindItem(list->count(), startAfter, text.toQString(), true,
                           [list](int i) { return list->item(i)->text(); })
                : LB_ERR;
}

void CListBox::ClickItem(int index)
{
    QListWidget* list = ListBoxOf(this);
    if (!list || ClampIndex(index, list->count()) < 0)
        return;
    {
        // The change is muted and the signal sent once by hand, so one click gives one
        // LBN_SELCHANGE even when the row was selected already. In the toggling mode a click
        // inverts the row, otherwise it becomes the sole selection.
        const QSignalBlocker quiet(list);
        if (list->selectionMode() == QAbstractItemView::MultiSelection)
            list->item(index)->setSelected(!list->item(index)->isSelected());
        else
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    emit list->itemSelectionChanged();
}

int CListBox::GetItemRect(int index, LPRECT rect) const
{
    QListWidget* list = ListBoxOf(this);
    // item() returns null for an invalid index, which covers the range check. The rectangle is in
    // the coordinates of the list's visible area, so it moves with scrolling.
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item)
        return LB_ERR;
    *rect = CRect(list->visualItemRect(item));
    return 0;
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    QListWidget* list = ListBoxOf(this);
    const int row = list ? list->indexAt(point.toQPoint()).row() : -1;
    // A point beside the rows sets outside and gives the last row: 2 for a list of 3, and 0 for an
    // empty one.
    outside = row < 0 ? TRUE : FALSE;
    return row < 0 ? static_cast<UINT>(std::max(GetCount() - 1, 0)) : static_cast<UINT>(row);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These messages lead to the same methods that the program calls, so both ways behave alike;
    // others go to the base class.
    switch (message) {
    case LB_GETCOUNT: return GetCount();
    case LB_GETCURSEL: return GetCurSel();
    case LB_GETSELCOUNT: return GetSelCount();
    case LB_RESETCONTENT: ResetContent(); return 0;
    case LB_ADDSTRING: return AddString(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam)));
    default: return CControl::DefWindowProc(message, wParam, lParam);
    }
}

// ---- CProgressCtrl ----

namespace {
QProgressBar* ProgressBarOf(const CWnd* wnd)
{
    return qobject_cast<QProgressBar*>(wnd->m_hWnd);
}
}  // namespace

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("msctls_progress32", CString(), style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (QProgressBar* bar = ProgressBarOf(this))
        bar->setRange(lower, upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    QProgressBar* bar = ProgressBarOf(this);
    lower = bar ? bar->minimum() : 0;
    upper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos)
{
    QProgressBar* bar = ProgressBarOf(this);
    if (!bar)
        return 0;
    const int old = GetPos();
    // Clamped because QProgressBar ignores a value outside its range instead of moving to the
    // nearest end.
    bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const
{
    QProgressBar* bar = ProgressBarOf(this);
    // Qt marks a bar without progress by a value below the minimum, which is reported here as the
    // lower end.
    return bar ? std::max(bar->value(), bar->minimum()) : 0;
}

int CProgressCtrl::SetStep(int step)
{
    // The former step goes back to the caller, who can restore it later.
    const int old = m_step;
    m_step = step;
    return old;
}

// Past the upper end the bar starts again from the lower end.
int CProgressCtrl::StepIt()
{
    QProgressBar* bar = ProgressBarOf(this);
    if (!bar)
        return 0;
    const int old = GetPos();
    int next = old + m_step;
    // In a range of 0 to 100, a step of 10 from 95 gives 105, which becomes 5. The clamp below
    // handles steps longer than the range and negative ones that pass the lower end.
    if (next > bar->maximum())
        next = bar->minimum() + (next - bar->maximum());
    bar->setValue(std::clamp(next, bar->minimum(), bar->maximum()));
    return old;
}

// ---- CSpinButtonCtrl ----

namespace {
QScrollBar* SpinOf(const CWnd* wnd)
{
    return qobject_cast<QScrollBar*>(wnd->m_hWnd);
}
}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("msctls_updown32", CString(), style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    if (QScrollBar* spin = SpinOf(this)) {
        const QSignalBlocker quiet(spin);
        // The bounds may come in either order: (100, 0) sets 0 to 100. Signals are muted because a
        // new range can move the value.
        spin->setRange(std::min(lower, upper), std::max(lower, upper));
    }
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    QScrollBar* spin = SpinOf(this);
    lower = spin ? spin->minimum() : 0;
    upper = spin ? spin->maximum() : 0;
}

int CSpinButtonCtrl::SetPos(int pos)
{
    QScrollBar* spin = SpinOf(this);
    if (!spin)
        return 0;
    const int old = spin->value();
    const QSignalBlocker quiet(spin);
    spin->setValue(pos);
    // The buddy gets spin->value() and not pos, because Qt has moved the value into the range: 150
    // in 0 to 100 shows as "100".
    if (CWnd* buddy = GetBuddy(); buddy && (GetStyle() & UDS_SETBUDDYINT))
        buddy->SetWindowText(QString::number(spin->value()));
    return old;
}

int CSpinButtonCtrl::GetPos() const
{
    return SpinOf(this) ? SpinOf(this)->value() : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    CWnd* old = GetBuddy();
    // Kept in a property of the widget, so different objects standing for the same widget see the
    // same buddy.
    if (m_hWnd)
        m_hWnd->setProperty("afxBuddy", QVariant::fromValue<QObject*>(buddy ? buddy->m_hWnd : nullptr));
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    if (!m_hWnd)
        return nullptr;
    // A buddy set by SetBuddy comes before the automatic pairing.
    if (auto* buddy = qobject_cast<QWidget*>(m_hWnd->property("afxBuddy").value<QObject*>()))
        return FromHandle(buddy);
    // An auto-buddy spin pairs with the control created just before it.
    return (GetStyle() & UDS_AUTOBUDDY) ? GetWindow(GW_HWNDPREV) : nullptr;
}

void CSpinButtonCtrl::Step(int delta)
{
    // The parent is asked before anything moves: a nonzero answer to UDN_DELTAPOS refuses the
    // step, and an iPos or iDelta that the handler changes in the structure is used for the sum
    // below.
    NMUPDOWN change;
    change.iPos = GetPos();
    change.iDelta = delta;
    if (NotifyParent(change.hdr, UDN_DELTAPOS) != 0)
        return;
    int lower = 0, upper = 0;
    GetRange32(lower, upper);
    int next = change.iPos + change.iDelta;
    // At 10 in a range of 0 to 10, a step of 1 gives 11: with UDS_WRAP it goes on at 0, otherwise
    // the clamp keeps it at 10.
    if (GetStyle() & UDS_WRAP)
        next = next > upper ? lower : next < lower ? upper : next;
    SetPos(std::clamp(next, lower, upper));
    // Sent once the position is stored, so GetPos already gives the handler the new value. It goes
    // out even when the clamp left the position unchanged.
    if (CWnd* parent = GetParent())
        parent->SendMessage(GetStyle() & UDS_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(4, GetPos()),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- CDateTimeCtrl ----

namespace {
QDateTimeEdit* PickerOf(const CWnd* wnd)
{
    return qobject_cast<QDateTimeEdit*>(wnd->m_hWnd);
}
}  // namespace

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("SysDateTimePick32", CString(), style, rect, parent, id);
}

BOOL CDateTimeCtrl::SetFormat(const CString& format)
{
    QDateTimeEdit* picker = PickerOf(this);
    if (!picker)
        return FALSE;
    QString qtFormat = format.toQString();
    // Removing the quotes turns yyyy'年'MM'月' into yyyy年MM月; characters that are no date codes in
    // Qt are shown as they are.
    qtFormat.replace('\'', QString());
    picker->setDisplayFormat(qtFormat);
    return TRUE;
}

BOOL CDateTimeCtrl::SetDateTime(const QDateTime& time)
{
    QDateTimeEdit* picker = PickerOf(this);
    if (!picker)
        return FALSE;
    // Silent, as for a value set by the program; PickDateTime sets the same value with the signal
    // left on.
    const QSignalBlocker quiet(picker);
    picker->setDateTime(time);
    return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* time)
{
    QDateTimeEdit* picker = PickerOf(this);
    if (!picker)
        return FALSE;
    // Null asks for "no date", which is possible just with DTS_SHOWNONE; the picker then takes its
    // lowest value, which it shows blank.
    if (!time) {
        if (!(GetStyle() & DTS_SHOWNONE))
            return FALSE;
        return SetDateTime(picker->minimumDateTime());
    }
    return SetDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time->GetTime())));
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const
{
    QDateTimeEdit* picker = PickerOf(this);
    // The lowest value reads as "no date" under DTS_SHOWNONE. time is left untouched then, so
    // callers have to check the result before using it.
    if (!picker || ((GetStyle() & DTS_SHOWNONE) && picker->dateTime() == picker->minimumDateTime()))
        return GDT_NONE;
    time = CTime(static_cast<std::time_t>(picker->dateTime().toSecsSinceEpoch()));
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetRange(const CTime* lowest, const CTime* highest)
{
    QDateTimeEdit* picker = PickerOf(this);
    if (!picker)
        return FALSE;
    // A picker that may hold no date keeps its lowest value for "no date".
    const QDateTime none = (GetStyle() & DTS_SHOWNONE) ? picker->minimumDateTime() : QDateTime();
    // none is valid just with DTS_SHOWNONE, and then a given lower bound has no effect; the upper
    // one applies in both cases. A null bound keeps the present one.
    if (lowest && !none.isValid())
        picker->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(lowest->GetTime())));
    if (highest)
        picker->setMaximumDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(highest->GetTime())));
    return TRUE;
}

QDateTime CDateTimeCtrl::GetDateTime() const
{
    // Without a picker the result is an invalid QDateTime; a picker showing "no date" gives its
    // lowest value.
    return PickerOf(this) ? PickerOf(this)->dateTime() : QDateTime();
}

void CDateTimeCtrl::PickDateTime(const QDateTime& time)
{
    // Signals are left on, so a changed value sends DTN_DATETIMECHANGE; picking the value already
    // held sends nothing.
    if (QDateTimeEdit* picker = PickerOf(this))
        picker->setDateTime(time);
}

// ---- CTabCtrl ----

namespace {
QTabBar* TabsOf(const CWnd* wnd)
{
    // dynamic_cast is used because TabControlWidget declares no Q_OBJECT, which qobject_cast would
    // need. Callers work on the bar inside the control, not on the control itself.
    auto* control = dynamic_cast<TabControlWidget*>(wnd->m_hWnd);
    return control ? control->Bar() : nullptr;
}
}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("SysTabControl32", CString(), style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, const CString& text)
{
    QTabBar* tabs = TabsOf(this);
    if (!tabs)
        return -1;
    // Muted because Qt makes the first tab of an empty bar current, which would reach the parent
    // as TCN_SELCHANGE. An index outside the bar appends, and the real index is returned.
    const QSignalBlocker quiet(tabs);
    return tabs->insertTab(index, text.toQString());
}

BOOL CTabCtrl::DeleteItem(int index)
{
    QTabBar* tabs = TabsOf(this);
    if (!tabs || ClampIndex(index, tabs->count()) < 0)
        return FALSE;
    const QSignalBlocker quiet(tabs);
    tabs->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    QTabBar* tabs = TabsOf(this);
    if (!tabs)
        return FALSE;
    // Removing the current tab makes another one current; muted, this sends no TCN_SELCHANGE for
    // tabs that are about to go as well.
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    return TabsOf(this) ? TabsOf(this)->count() : 0;
}
int CTabCtrl::GetCurSel() const
{
    return TabsOf(this) ? TabsOf(this)->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    QTabBar* tabs = TabsOf(this);
    if (!tabs || ClampIndex(index, tabs->count()) < 0)
        return -1;
    // The former tab is returned, not the new one, and no message goes out. An invalid index has
    // already given -1 and changed nothing.
    const int old = tabs->currentIndex();
    const QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(index);
    return old;
}

CString CTabCtrl::GetItemText(int index) const
{
    return TabsOf(this) ? CString(TabsOf(this)->tabText(index)) : CString();
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const
{
    QTabBar* tabs = TabsOf(this);
    if (!tabs || ClampIndex(index, tabs->count()) < 0)
        return FALSE;
    *rect = CRect(tabs->tabRect(index));
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect)
{
    QTabBar* tabs = TabsOf(this);
    // For a bar 24 high and the rectangle (0, 0, 200, 100), FALSE gives the display area (2, 24,
    // 198, 98). TRUE turns the signs round and leads from that area back to (0, 0, 200, 100).
    const int tabHeight = tabs ? tabs->sizeHint().height() : 0;
    rect->top += larger ? -tabHeight : tabHeight;
    const int margin = larger ? -2 : 2;
    rect->left += margin;
    rect->right -= margin;
    rect->bottom -= margin;
}

void CTabCtrl::ClickTab(int index)
{
    QTabBar* tabs = TabsOf(this);
    if (!tabs || ClampIndex(index, tabs->count()) < 0 || index == tabs->currentIndex())
        return;
    // TCN_SELCHANGING goes out before the switch, and a nonzero answer keeps the old tab.
    // setCurrentIndex is not muted here, so currentChanged then sends TCN_SELCHANGE. A click on
    // the current tab has returned above and sends neither.
    NMHDR header;
    if (NotifyParent(header, TCN_SELCHANGING) != 0)
        return;
    tabs->setCurrentIndex(index);
}

namespace {

// Ends an edit in place: Enter or leaving the field calls the given function with TRUE, Escape
// with FALSE. The filter is a child of the editor's widget and is deleted with it.
class EndEditKeys : public QObject {
public:
    EndEditKeys(CWnd* editor, std::function<void(BOOL)> end)
        : QObject(editor->m_hWnd), m_widget(editor->m_hWnd), m_editor(editor), m_end(std::move(end))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The widget may outlive its CWnd or be bound to another one. The pointers are just
        // compared, not followed, so m_editor may already be gone here.
        if (CWnd::FromHandlePermanent(m_widget) != m_editor)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                m_end(key != Qt::Key_Escape);
                // The key is swallowed, so Enter does not also press the dialog's default button
                // and Escape does not close the dialog.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !OwnPopupOpen(static_cast<QFocusEvent*>(event))) {
            // Losing the focus accepts the text; the event itself still goes on to the widget.
            m_end(TRUE);
        }
        return false;
    }

private:
    // A chooser's own drop-down list takes the focus while it is open: the edit goes on.
    bool OwnPopupOpen(const QFocusEvent* event) const
    {
        // Qt gives this reason when a pop-up opens or closes. Otherwise the parents of the active
        // pop-up are walked, and reaching the editor's widget shows that the list is its own.
        if (event->reason() == Qt::PopupFocusReason)
            return true;
        for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = popup->parentWidget()) {
            if (popup == m_widget)
                return true;
        }
        return false;
    }

    QWidget* m_widget;
    CWnd* m_editor;
    std::function<void(BOOL)> m_end;
};

}  // namespace

void AfxEndEditOnKeys(CWnd* editor, std::function<void(BOOL accept)> end)
{
    // The editor's window must exist before this call: without a widget no filter is installed,
    // and end is not called.
    if (editor && editor->m_hWnd)
        editor->m_hWnd->installEventFilter(new EndEditKeys(editor, std::move(end)));
}

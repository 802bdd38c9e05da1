/*
 * Builds CTreeCtrl on a QTreeWidget whose items serve directly as HTREEITEM handles. Real mouse
 * events pass through an event filter on the viewport, the scripted clicks are plain calls, and
 * both end in OperatorClick, which notifies the parent. Selection changes are reported from Qt's
 * currentItemChanged signal instead, which reads the widget property afxByMouse to tell whether
 * the mouse made the change. One edit control serves each label edit in turn, with m_editedItem
 * marking the edit in progress.
 */
#include "platform/afx/win/TreeCtrl.h"

#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/WndPrivate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>

namespace {

bool TreeHasCheckBoxes(const QTreeWidget* tree)
{
    return tree->property("afxStyle").toUInt() & TVS_CHECKBOXES;
}
// These handles are marker values such as -0x10000, not addresses of items, so they must be caught
// before a handle is dereferenced.
bool IsSpecial(HTREEITEM item)
{
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT;
}

// A null item gives lParam 0, as when nothing was current before a selection change. Otherwise
// lParam is the value SetItemData stored.
void FillTvItem(TVITEM& record, HTREEITEM item)
{
    record.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    record.hItem = item;
    record.lParam = item ? static_cast<LPARAM>(item->data(0, Qt::UserRole).toULongLong()) : 0;
}

}  // namespace

// Mouse clicks on the items become the operator's notifications.
class TreeViewport : public QObject {
public:
    explicit TreeViewport(QTreeWidget* tree) : QObject(tree), m_tree(tree) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress) {
            // Set before the tree sees the press, because the tree moves its current item while
            // handling it and the selection signal reads this flag.
            m_tree->setProperty("afxByMouse", true);
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The current item is still the one from before this press, so a first click only
            // selects an item and a second one may edit its label.
            m_editOnRelease = m_tree->itemAt(pos) && m_tree->itemAt(pos) == m_tree->currentItem();
            return false;
        }
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        m_tree->setProperty("afxByMouse", false);
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(m_tree));
        if (!tree)
            return false;
        const QPoint pos = mouse->position().toPoint();
        HTREEITEM item = m_tree->itemAt(pos);
        // With the item's rectangle starting at x 40, the box takes x from 40 up to, but not
        // including, 40 + kCheckBoxWidth.
        const bool onCheckBox = item && TreeHasCheckBoxes(m_tree) && pos.x() >= m_tree->visualItemRect(item).left() &&
                                pos.x() - m_tree->visualItemRect(item).left() < afxwin::kCheckBoxWidth;
        if (type == QEvent::MouseButtonDblClick)
            tree->OperatorClick(item, false, NM_DBLCLK);
        else if (mouse->button() == Qt::RightButton)
            tree->OperatorClick(item, false, NM_RCLICK);
        else if (mouse->button() == Qt::LeftButton)
            tree->OperatorClick(item, onCheckBox, NM_CLICK);
        // The click's handler may have destroyed the window, so m_hWnd is tested before GetStyle.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && m_editOnRelease && !onCheckBox &&
            tree->m_hWnd && (tree->GetStyle() & TVS_EDITLABELS))
            tree->EditLabel(item);
        return false;
    }

private:
    QTreeWidget* m_tree;
    bool m_editOnRelease = false;
};

QWidget* CTreeCtrl::CreateTreeWidget(DWORD style, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setColumnCount(1);
    tree->header()->hide();
    tree->setRootIsDecorated((style & TVS_LINESATROOT) || (style & TVS_HASBUTTONS));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setExpandsOnDoubleClick(true);
    // The filter is a child of the tree and dies with it. It sits on the viewport because that
    // widget receives a scroll area's mouse events.
    tree->viewport()->installEventFilter(new TreeViewport(tree));
    // The control is looked up when the signal comes, since this static function knows only the
    // widget. Without a CTreeCtrl or a parent window the change goes unreported.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [tree](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         auto* control = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(tree));
                         if (!control)
                             return;
                         NMTREEVIEW change;
                         change.action = tree->property("afxByMouse").toBool() ? TVC_BYMOUSE : TVC_UNKNOWN;
                         FillTvItem(change.itemOld, previous);
                         FillTvItem(change.itemNew, current);
                         CWnd* owner = control->GetParent();
                         change.hdr.hwndFrom = tree;
                         change.hdr.idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
                         change.hdr.code = TVN_SELCHANGED;
                         if (owner)
                             owner->SendMessage(WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
                     });
    return tree;
}

QTreeWidget* CTreeCtrl::Tree() const
{
    return qobject_cast<QTreeWidget*>(m_hWnd);
}

void CTreeCtrl::OnStyleChanged(DWORD oldStyle)
{
    QTreeWidget* tree = Tree();
    // The exclusive or keeps the bits that differ, so a change of other styles leaves the check
    // marks alone. Below, an invalid QVariant removes a box, where Qt::Unchecked would leave an
    // empty one.
    if (!tree || !((oldStyle ^ GetStyle()) & TVS_CHECKBOXES))
        return;
    const bool boxes = GetStyle() & TVS_CHECKBOXES;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (boxes)
            (*it)->setCheckState(0, Qt::Unchecked);
        else
            (*it)->setData(0, Qt::CheckStateRole, QVariant());
    }
}

int CTreeCtrl::GetItemsWidth() const
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return 0;
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The root decoration takes one indentation step and each ancestor another. An item two
        // levels below the top with decorated roots has depth 3, so an indentation of 20 adds 60
        // to its width.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* above = (*it)->parent(); above; above = above->parent())
            ++depth;
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : option.decorationSize;
        const QModelIndex index = tree->indexFromItem(*it);
        widest = std::max(widest, depth * tree->indentation() +
                                      tree->itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // A widest row of 150, a frame of 1 and a scroll bar of 16 give 150 + 2 + 16 = 168.
    return widest + 2 * tree->frameWidth() + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("SysTreeView32", CString(), style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, HTREEITEM parent, HTREEITEM after)
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, text.toQString());
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    // Leaving out Qt::ItemIsUserCheckable keeps Qt from toggling the box on a click. OperatorClick
    // does that, and with both at work one click would toggle twice.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (TreeHasCheckBoxes(tree))
        item->setCheckState(0, Qt::Unchecked);
    const bool atRoot = !parent || parent == TVI_ROOT;
    const int count = atRoot ? tree->topLevelItemCount() : parent->childCount();
    int position = count;
    if (after == TVI_FIRST) {
        position = 0;
    } else if (after == TVI_SORT) {
        // Stops at the first sibling that sorts after the text. Among a and c, b passes a, stops
        // at c and gets position 1; an equal text goes behind its equals. The place is right only
        // if the siblings are already sorted.
        position = 0;
        while (position < count) {
            QTreeWidgetItem* sibling = atRoot ? tree->topLevelItem(position) : parent->child(position);
            if (QString::localeAwareCompare(sibling->text(0), text.toQString()) > 0)
                break;
            ++position;
        }
    } else if (after && !IsSpecial(after)) {
        // An item that is not a child of this parent gives index -1, and the new item goes last.
        const int index = atRoot ? tree->indexOfTopLevelItem(after) : parent->indexOfChild(after);
        position = index < 0 ? count : index + 1;
    }
    if (atRoot)
        tree->insertTopLevelItem(position, item);
    else
        parent->insertChild(position, item);
    return item;
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    HTREEITEM item = InsertItem(text, parent, after);
    SetItemImage(item, image, selectedImage);
    return item;
}

// The icon is made from the list's pictures at this moment. SetImageList has to come first, since
// without a list the item gets an empty icon, and a later list does not change it.
BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!item || IsSpecial(item) || !m_hWnd)
        return FALSE;
    auto* images = static_cast<CImageList*>(m_hWnd->property("afxImages").value<void*>());
    const QImage picture = images ? images->GetImage(image) : QImage();
    const QImage selectedPicture = images ? images->GetImage(selectedImage) : QImage();
    QIcon icon;
    if (!picture.isNull())
        icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal);
    if (!selectedPicture.isNull())
        icon.addPixmap(QPixmap::fromImage(selectedPicture), QIcon::Selected);
    item->setIcon(0, icon);
    item->setData(0, Qt::UserRole + 1, image);
    return TRUE;
}

// TVI_ROOT stands for the whole tree. For a real item, Qt's destructor deletes its descendants
// too, so no handle into that branch may be used afterwards.
BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (!Tree() || !item || IsSpecial(item))
        return item == TVI_ROOT ? DeleteAllItems() : FALSE;
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    if (!Tree())
        return FALSE;
    Tree()->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return 0;
    UINT count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return Tree() ? Tree()->topLevelItem(0) : nullptr;
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    if (!item || item == TVI_ROOT)
        return GetRootItem();
    return item->childCount() ? item->child(0) : nullptr;
}

// A top-level item has no parent(), so its index comes from the tree instead. The last sibling
// gives null.
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    QTreeWidget* tree = Tree();
    if (!tree || !item)
        return nullptr;
    if (QTreeWidgetItem* parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    const int index = tree->indexOfTopLevelItem(item);
    return index + 1 < tree->topLevelItemCount() ? tree->topLevelItem(index + 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    QTreeWidget* tree = Tree();
    if (!tree || !item)
        return nullptr;
    if (QTreeWidgetItem* parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return index > 0 ? parent->child(index - 1) : nullptr;
    }
    const int index = tree->indexOfTopLevelItem(item);
    return index > 0 ? tree->topLevelItem(index - 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return item ? item->parent() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_CARET: return GetSelectedItem();
    // The next row on display at whatever depth: it may be a child, a sibling or an ancestor's
    // sibling.
    case TVGN_NEXTVISIBLE: return Tree() && item ? Tree()->itemBelow(item) : nullptr;
    default: return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return item && item->childCount() > 0 ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return Tree() ? Tree()->currentItem() : nullptr;
}

// Moving Qt's current item also sends the parent TVN_SELCHANGED, with TVC_UNKNOWN unless
// afxByMouse is set. Selecting the item that is already current sends nothing.
BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return FALSE;
    tree->setCurrentItem(item);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!item || IsSpecial(item))
        return FALSE;
    // The low two bits choose the action and higher ones are ignored: 0x8002 gives 2 and expands,
    // while 0 is refused.
    switch (code & 0x3) {
    case TVE_EXPAND: item->setExpanded(true); break;
    case TVE_COLLAPSE: item->setExpanded(false); break;
    case TVE_TOGGLE: item->setExpanded(!item->isExpanded()); break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!Tree() || !item)
        return FALSE;
    Tree()->scrollToItem(item);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    if (!Tree())
        return FALSE;
    if (!item || item == TVI_ROOT)
        Tree()->sortItems(0, Qt::AscendingOrder);
    else
        item->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item && !IsSpecial(item) ? CString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const CString& text)
{
    if (!item || IsSpecial(item))
        return FALSE;
    item->setText(0, text.toQString());
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item && !IsSpecial(item) ? static_cast<DWORD_PTR>(item->data(0, Qt::UserRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!item || IsSpecial(item))
        return FALSE;
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const
{
    return item && !IsSpecial(item) && item->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

// Refused without TVS_CHECKBOXES, because setting a check state would make Qt draw a box on this
// one item.
BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check)
{
    if (!item || IsSpecial(item) || !Tree() || !TreeHasCheckBoxes(Tree()))
        return FALSE;
    item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    QTreeWidget* tree = Tree();
    if (!tree || !item || IsSpecial(item))
        return FALSE;
    QRect place = tree->visualItemRect(item);
    // Empty for an item under a collapsed parent, which has no row; *rect is then left unchanged.
    if (place.isEmpty())
        return FALSE;
    if (!textOnly)
        place.setLeft(0);
    // Turns viewport coordinates into those of the control. With the viewport at (1, 1) inside the
    // frame, a label at x 40 is reported at 41 and a whole row starts at 1.
    place.translate(tree->viewport()->mapTo(tree, QPoint(0, 0)));
    *rect = CRect(place);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    QTreeWidget* tree = Tree();
    if (flags)
        *flags = TVHT_NOWHERE;
    if (!tree)
        return nullptr;
    // The reverse of the mapping in GetItemRect. The row is then split from the left: indentation,
    // the box if there is one, and the rest as label.
    const QPoint inViewport = tree->viewport()->mapFrom(tree, point.toQPoint());
    HTREEITEM item = tree->itemAt(inViewport);
    if (!item)
        return nullptr;
    if (flags) {
        const QRect place = tree->visualItemRect(item);
        if (inViewport.x() < place.left())
            *flags = TVHT_ONITEMINDENT;
        else if (TreeHasCheckBoxes(tree) && inViewport.x() - place.left() < afxwin::kCheckBoxWidth)
            *flags = TVHT_ONITEMSTATEICON;
        else
            *flags = TVHT_ONITEMLABEL;
    }
    return item;
}

// The list is kept as a bare pointer and not owned, so it must outlive later SetItemImage calls.
// The second argument is ignored: a control has one list.
CImageList* CTreeCtrl::SetImageList(CImageList* images, int)
{
    if (!m_hWnd)
        return nullptr;
    auto* old = static_cast<CImageList*>(m_hWnd->property("afxImages").value<void*>());
    m_hWnd->setProperty("afxImages", QVariant::fromValue<void*>(images));
    return old;
}

// ---- the operator ----

void CTreeCtrl::PlaceCursor(HTREEITEM item, bool onCheckBox) const
{
    UiSeam* seam = UiSeam::Current();
    QTreeWidget* tree = Tree();
    if (!seam || !tree)
        return;
    if (!item) {
        // A click on no item: at the bottom of the tree's area.
        seam->cursor = CPoint(tree->viewport()->mapToGlobal(QPoint(2, tree->viewport()->height() - 2)));
        return;
    }
    // Scrolling comes first because the rectangle depends on the scroll position. The label point
    // lies 4 pixels past a check box's width, so HitTest does not take it for the box.
    tree->scrollToItem(item);
    const QRect place = tree->visualItemRect(item);
    const QPoint inViewport(onCheckBox ? place.left() + afxwin::kCheckBoxWidth / 2
                                       : place.left() + afxwin::kCheckBoxWidth + 4,
                            place.center().y());
    seam->cursor = CPoint(tree->viewport()->mapToGlobal(inViewport));
}

void CTreeCtrl::OperatorClick(HTREEITEM item, bool onCheckBox, UINT code)
{
    NMHDR header;
    // The parent hears of the click while the box has its old state, so a handler calling GetCheck
    // reads the state before the toggle. The handler may also destroy the window, hence the test
    // of m_hWnd.
    NotifyParent(header, code);
    if (onCheckBox && item && m_hWnd)
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CTreeCtrl::ClickItem(HTREEITEM item)
{
    QTreeWidget* tree = Tree();
    if (!tree || !item)
        return;
    PlaceCursor(item, false);
    // Noted before the selection moves; afterwards every click would look like one on the selected
    // item and could start an edit.
    const bool wasSelected = tree->currentItem() == item;
    tree->setProperty("afxByMouse", true);
    tree->setCurrentItem(item);
    tree->setProperty("afxByMouse", false);
    OperatorClick(item, false, NM_CLICK);
    if (wasSelected && m_hWnd && (GetStyle() & TVS_EDITLABELS))
        EditLabel(item);
}

// ---- label editing ----

CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    QTreeWidget* tree = Tree();
    if (!tree || !item || IsSpecial(item))
        return nullptr;
    // The edit control is shared, so a running edit is ended, and its text offered to the parent,
    // before the next begins.
    EndEditLabelNow(FALSE);
    if (NotifyLabelEdit(TVN_BEGINLABELEDIT, item, nullptr) != 0)
        return nullptr;
    // Created at the first edit, then only shown and hidden. The callback is told whether the text
    // is accepted, and EndEditLabelNow takes the opposite.
    if (!m_labelEdit.m_hWnd) {
        if (!m_labelEdit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 1))
            return nullptr;
        AfxEndEditOnKeys(&m_labelEdit, [this](BOOL accept) { EndEditLabelNow(!accept); });
    }
    tree->scrollToItem(item);
    // The edit is a child of the tree, not of its viewport, so the rectangle is moved by the
    // viewport's offset and the edit raised above it.
    const QRect label = tree->visualItemRect(item).translated(tree->viewport()->mapTo(tree, QPoint(0, 0)));
    m_editedItem = item;
    m_labelEdit.MoveWindow(CRect(label));
    m_labelEdit.SetWindowText(GetItemText(item));
    m_labelEdit.ShowWindow(SW_SHOW);
    m_labelEdit.m_hWnd->raise();
    m_labelEdit.SetFocus();
    m_labelEdit.SetSel(0, -1);
    return &m_labelEdit;
}

CEdit* CTreeCtrl::GetEditControl()
{
    // The hidden control outlives an edit, so m_editedItem, not the window, tells whether one is
    // going on.
    return m_editedItem ? &m_labelEdit : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    HTREEITEM item = m_editedItem;
    if (!item || !m_labelEdit.m_hWnd)
        return FALSE;
    // Cleared first, because hiding the edit takes its focus away and may end the edit again; that
    // second call then finds no item and returns FALSE.
    m_editedItem = nullptr;
    CString text;
    m_labelEdit.GetWindowText(text);
    m_labelEdit.ShowWindow(SW_HIDE);
    if (NotifyLabelEdit(TVN_ENDLABELEDIT, item, cancel ? nullptr : &text) != 0 && !cancel)
        SetItemText(item, text);
    return TRUE;
}

LRESULT CTreeCtrl::NotifyLabelEdit(UINT code, HTREEITEM item, const CString* text)
{
    NMTVDISPINFO info;
    FillTvItem(info.item, item);
    info.item.mask |= TVIF_TEXT;
    const CString label = text ? *text : GetItemText(item);
    // Null marks a cancelled edit; at the beginning this is the present label. It points into a
    // local string, so a handler must copy the text to keep it.
    info.item.pszText = code == TVN_ENDLABELEDIT && !text ? nullptr : const_cast<LPTSTR>(label.GetString());
    info.item.cchTextMax = label.GetLength();
    return NotifyParent(info.hdr, code);
}

// Leaves the selection alone. On a tree without check boxes it sends NM_CLICK and nothing toggles.
void CTreeCtrl::ClickCheckBox(HTREEITEM item)
{
    if (!Tree() || !item)
        return;
    PlaceCursor(item, true);
    OperatorClick(item, TreeHasCheckBoxes(Tree()), NM_CLICK);
}

// The item is expanded or collapsed here because no mouse event reaches Qt. A null item still
// sends NM_DBLCLK.
void CTreeCtrl::DoubleClickItem(HTREEITEM item)
{
    ClickItem(item);
    OperatorClick(item, false, NM_DBLCLK);
    if (item)
        item->setExpanded(!item->isExpanded());
}

// The selection stays as it is, so a handler finds the clicked item through HitTest at the cursor,
// not GetSelectedItem. Null means a click on the empty area.
void CTreeCtrl::RightClickItem(HTREEITEM item)
{
    PlaceCursor(item, false);
    OperatorClick(item, false, NM_RCLICK);
}

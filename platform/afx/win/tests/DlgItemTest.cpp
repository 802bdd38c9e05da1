/*
 * Checks which child GetDlgItem returns when children share an id, change their stacking, move,
 * change id or are destroyed. Each row of a table builds its scene in a fresh pair of top windows
 * through a lambda, and the one test compares the lookup with the kid at the expected index.
 * Indexes follow the order of creation, so a kid keeps its index after it is moved or destroyed.
 */
#include "platform/afx/win/Wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace dlg_item_test {

// Two top windows; children c0, c1, ... are made under the first in that order.
struct Family {
    CWnd first;
    CWnd second;
    // Held by pointer so that a kid's address, which callers and the comparison use, stays the
    // same when the vector grows.
    std::vector<std::unique_ptr<CWnd>> kids;

    Family()
    {
        first.Create(CString(), WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0);
        second.Create(CString(), WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0);
    }
    ~Family()
    {
        // The kids go while both parents still exist. The last step runs pending deferred
        // deletions at once, since no event loop runs between the cases.
        kids.clear();
        first.DestroyWindow();
        second.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CWnd* Add(CWnd& parent, int id, DWORD style = WS_CHILD)
    {
        kids.push_back(std::make_unique<CWnd>());
        kids.back()->Create(CString(), style, CRect(0, 0, 10, 10), &parent, static_cast<UINT>(id));
        return kids.back().get();
    }
    // Index -1 gives null, which is also what a failed lookup must return, so one comparison
    // serves both outcomes. Other indexes are not range checked.
    CWnd* Kid(int index) const { return index < 0 ? nullptr : kids[static_cast<size_t>(index)].get(); }
};

struct LookupCase {
    const char* name;
    std::function<void(Family&)> build;
    bool underSecond;  // look under the second window instead of the first
    int id;
    int expected;  // index of the kid found, -1 for none
};

// The comma operator runs the Add calls of a lambda from left to right, so the first Add makes kid
// 0, the next kid 1, whichever parent each goes under.
const std::vector<LookupCase> kCases = {
    {"unique ids", [](Family& f) { f.Add(f.first, 1), f.Add(f.first, 2), f.Add(f.first, 3); }, false, 2, 1},
    {"missing id", [](Family& f) { f.Add(f.first, 1), f.Add(f.first, 2); }, false, 7, -1},
    {"duplicate ids: the first made", [](Family& f) { f.Add(f.first, 5), f.Add(f.first, 5); }, false, 5, 0},
    {"the first made was raised to the top",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         // Qt moves a raised widget to the end of its parent's child list. A lookup that followed
         // that list would meet kid 1 first, so expecting kid 0 proves that creation order
         // decides.
         f.Kid(0)->widget()->raise();
     },
     false, 5, 0},
    {"the second made was lowered to the bottom",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         f.Kid(1)->widget()->lower();
     },
     false, 5, 0},
    {"the first made was destroyed, its widget not yet deleted",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         // No events are processed before the lookup, so kid 0's widget may still hang under the
         // parent with id 5 and has to be passed over.
         f.Kid(0)->DestroyWindow();
     },
     false, 5, 1},
    {"the first made was destroyed and deleted",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         f.Kid(0)->DestroyWindow();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
     },
     false, 5, 1},
    {"a child added later with the id",
     [](Family& f) {
         f.Add(f.first, 1), f.Add(f.first, 2);
         f.Add(f.first, 1);
     },
     false, 1, 0},
    {"the first made moved to the other window",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         f.Kid(0)->SetParent(&f.second);
     },
     false, 5, 1},
    {"found under the window it moved to",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         f.Kid(1)->SetParent(&f.second);
     },
     true, 5, 1},
    {"an older child moved in comes before a newer one",
     [](Family& f) {
         f.Add(f.second, 5), f.Add(f.first, 5);
         // Kid 0 enters the first window after kid 1 but was made before it. Age counts, not the
         // time of arrival, so index 0 is expected.
         f.Kid(0)->SetParent(&f.first);
     },
     false, 5, 0},
    {"the first made changed its id away",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 5);
         f.Kid(0)->SetDlgCtrlID(6);
     },
     false, 5, 1},
    {"found by its new id",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 6);
         f.Kid(0)->SetDlgCtrlID(6);
     },
     false, 6, 0},
    {"the second made took the id",
     [](Family& f) {
         f.Add(f.first, 5), f.Add(f.first, 6);
         f.Kid(1)->SetDlgCtrlID(5);
     },
     false, 5, 0},
    {"a grandchild is not a child",
     [](Family& f) {
         CWnd* child = f.Add(f.first, 1);
         f.Add(*child, 9);
     },
     false, 9, -1},
    {"an owned popup given the id is no child",
     [](Family& f) {
         // The popup is kid 0 and is only owned by the first window. With id 5 on both, the lookup
         // has to skip it and return kid 1.
         f.Add(f.first, 0, WS_POPUP)->SetDlgCtrlID(5);
         f.Add(f.first, 5);
     },
     false, 5, 1},
    {"a widget of the toolkit alone is no child",
     [](Family& f) {
         // A plain QWidget never got an id. Looking up id 0 shows that it is not mistaken for the
         // real child made after it with that id.
         new QWidget(f.first.widget());
         f.Add(f.first, 0);
     },
     false, 0, 0},
};

TEST(DlgItemTest, FindsTheFirstChildMadeWithTheId)
{
    for (const LookupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Family family;
        c.build(family);
        const CWnd& parent = c.underSecond ? family.second : family.first;
        EXPECT_EQ(parent.GetDlgItem(c.id), family.Kid(c.expected));
    }
}

}  // namespace dlg_item_test

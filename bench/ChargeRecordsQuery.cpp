/*
 * Drives the charge query dialog without a user: it narrows the area tree to one estate, sets the
 * date fields to a whole year and lets the caller's step act while the dialog is up.
 */
#include "bench/ChargeRecordsQuery.h"

#include "estatecore/queries/CChargeQueryDlg.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/UiSeam.h"

namespace bench {

void PickFirstEstate(CTreeCtrl& tree)
{
    HTREEITEM first = tree.GetChildItem(tree.GetRootItem());
    // Starts at the second estate, so the first keeps whatever ticks it had.
    for (HTREEITEM estate = tree.GetNextSiblingItem(first); estate; estate = tree.GetNextSiblingItem(estate)) {
        for (HTREEITEM building = tree.GetChildItem(estate); building; building = tree.GetNextSiblingItem(building)) {
            for (HTREEITEM cell = tree.GetChildItem(building); cell; cell = tree.GetNextSiblingItem(cell))
                tree.SetCheck(cell, FALSE);
        }
    }
}

void ShowChargeRecords(UiSeam& seam, int year, const std::function<void(CChargeQueryDlg&, CButton& query)>& step)
{
    CChargeQueryDlg dialog;
    dialog.SendMessageA(14008, nullptr);
    // The answer is registered before DoModal, which blocks; the callback does its work inside
    // that call and IDOK ends it.
    seam.AnswerModal([&](CDialog&) {
        PickFirstEstate(dialog.m_estateTree);
        for (int id : {4019, 19127})
            static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(CTime(year, 1, 1, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(4020))->SetTime(CTime(year, 12, 31, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(19088))->SetTime(CTime(year, 12, 31, 23, 59, 59));
        step(dialog, *static_cast<CButton*>(dialog.GetDlgItem(3148)));
        return IDOK;
    });
    dialog.DoModal();
}

}  // namespace bench

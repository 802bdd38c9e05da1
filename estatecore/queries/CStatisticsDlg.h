#pragma once
// The yearly collection statistics of one fee over the rooms of the checked
// cells: per room a column per month (or the fitment money), the collected,
// refunded and balance totals, a totals row and, for the monthly fees, the
// collection rate per month. A month or refund cell opens its details.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

#include <map>

class CStatisticsDlg : public CBusinessDlg {
public:
    explicit CStatisticsDlg(CWnd* parent = nullptr) : CBusinessDlg(20000, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    const CString& GetFeeName() const { return m_feeName; }

    CTreeCtrl m_estateTree;
    CComboBox m_type;
    CComboBox m_fee;
    CComboBox m_printed;
    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnExportButton();
    afx_msg void OnSelchangeTypeCombox();
    afx_msg void OnClickStatisticsList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkStatisticsList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();

private:
    enum Layout { METER, PROPERTY, CAR, PERIOD };

    void FillComBox(const CString& query);
    void AddFee(const CString& name, const CString& kind);
    BOOL ShowResult(const CString& rooms);
    void FillGrouped(const CString& query, Layout layout);
    void FillListCtrlE(const CString& query);
    void WriteInfo(int row, Layout layout, const CString& info);
    void MarkNotOwed(int row, const CString& owedFrom, int offset, int& counter);
    void CloseRow(int row, Layout layout, long double collected, long double refunded, long double& grandCollected,
                  long double& grandRefunded);
    void AddTotalsRow(int collectedColumn, long double collected, long double refunded);
    void ReadRoomInfos(const CString& rooms);
    CString GetInfo(const CString& room, const CString& ownerId);
    CString GetRefundCharge(const CString& room, const CString& ownerName, const CString& carNumber);
    int CountCharge(int firstMonth, int areaColumn);
    CString CarFeeName(const CString& carNumber) const;
    // The payment or refund details of a cell of the list.
    void OpenDetails(int row, int column);

    CString m_year;
    CString m_feeName;
    CString m_printedPattern = "%";
    CString m_kind;
    CItemTexts m_estateData;
    CItemTexts m_texts;
    // GetInfo's answer for a room and the owner id the room holds, by room number.
    struct KnownRoom {
        CString ownerId;
        CString info;
    };
    std::map<CString, KnownRoom> m_knownRooms;
};

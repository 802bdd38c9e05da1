#pragma once
// The desk's one-off charges page: every unpaid one-off charge of the room,
// entered by hand or a share of a common meter, with its late fee. The
// operator may correct the amount and the late fee; collecting marks the
// ticked charges paid with what was taken for them.

#include "estatecore/collection/CListChargePage.h"

class COtherChargeDlg : public CListChargePage {
public:
    explicit COtherChargeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void SetRoomID(const CString& room) override;
    void DeleteAll() override;
    void Gather(DeskCollection& collection) const override;

protected:
    void CorrectRow(int row, int column) override;

private:
    void LoadCharges();
    void FillRow(int row, const std::vector<CString>& values, const CString& today);

    std::vector<CString> m_ids;
    // Each row's name, charge, date and remark as read.
    std::vector<std::vector<CString>> m_listed;
};

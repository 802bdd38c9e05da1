#pragma once
// The desk's water and electricity page: every unpaid reading of the room's
// meters with its previous reading, usage, fee (multiplier and unit price)
// and late fee. The operator may correct the current reading and the late
// fee; collecting marks the ticked readings paid.

#include "estatecore/collection/CListChargePage.h"

#include <map>

class CWaterChargeDlg : public CListChargePage {
public:
    explicit CWaterChargeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void SetRoomID(const CString& room) override;
    void DeleteAll() override;
    void Gather(DeskCollection& collection) const override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAllButton();
    afx_msg void OnNoneButton();

    void CorrectRow(int row, int column) override;

private:
    // What a row keeps besides its texts.
    struct Reading {
        CString id;
        int sign = 1;  // -1 for a meter that counts down
        CString latefee, cdays, bday, eday, wdays;
        CString reading;  // the current reading the row's amounts were computed from
    };
    // The previous readings of the unpaid ones: id, time, reading, by id.
    using PreviousReadings = std::map<CString, std::vector<CString>>;

    void LoadReadings();
    static int SignOf(const std::vector<CString>& values);
    PreviousReadings ReadPreviousReadings(int sign) const;
    void FillRow(int row, const std::vector<CString>& values, const std::vector<CString>* previous,
                 const CString& today);
    // Usage, fee, late fee and total of a row from its current and previous readings.
    void ComputeRow(int row, BOOL newLateFee, const CString& today);
    void TickAll(BOOL ticked);
    void EnableButtons();

    std::vector<Reading> m_readings;
};

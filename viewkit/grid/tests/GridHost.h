#pragma once
// A dialog that hosts a grid the way a business dialog would, under the test seam, and
// keeps the notices the grid sends it.

#include "viewkit/grid/CGridCtrl.h"

#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"

#include <gtest/gtest.h>

#include <vector>

constexpr UINT IDC_GRID = 1100;

struct GridNotice {
    UINT code;
    int row;
    int col;
    bool operator==(const GridNotice&) const = default;
};

class CGridHostDlg : public CDialog {
public:
    CGridHostDlg() : CDialog(9101) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CRect client;
        GetClientRect(&client);
        grid.Create(CRect(8, 8, client.right - 8, client.bottom - 40), this, IDC_GRID);
        return TRUE;
    }
    std::vector<GridNotice> notices;
    CGridCtrl grid;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* notice = reinterpret_cast<NM_GRIDVIEW*>(lParam);
        if (notice->hdr.idFrom == IDC_GRID)
            notices.push_back({notice->hdr.code, notice->iRow, notice->iColumn});
        return CDialog::OnNotify(wParam, lParam, result);
    }
};

// A shown host with a grid of rows x columns (one fixed row and column), each cell 60 x 20
// pixels and holding "r<row>c<col>" as its text.
class GridHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceFolder(ESTATE_SOURCE_DIR "/viewkit/grid/tests/resources");
        ASSERT_TRUE(host.Create(9101));
        host.ShowWindow(SW_SHOW);
    }
    void Fill(int rows, int cols)
    {
        grid.SetRowCount(rows);
        grid.SetColumnCount(cols);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int row = 0; row < rows; ++row) {
            grid.SetRowHeight(row, 20);
            for (int col = 0; col < cols; ++col) {
                CString text;
                text.Format("r%dc%d", row, col);
                grid.SetItemText(row, col, text);
            }
        }
        for (int col = 0; col < cols; ++col)
            grid.SetColumnWidth(col, 60);
        grid.ResetScrollBars();
    }
    UiSeam seam;
    CGridHostDlg host;
    CGridCtrl& grid = host.grid;
};

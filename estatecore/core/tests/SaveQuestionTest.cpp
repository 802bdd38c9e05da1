#include "estatecore/core/SaveQuestion.h"

#include "platform/afx/win/UiSeam.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveQuestionTest, AsksYesOrNoWithTheInformationIconAndSavesOnYesOnly)
{
    struct Case {
        int answer;
        BOOL save;
    };
    for (const Case& c : {Case{IDYES, TRUE}, Case{IDNO, FALSE}}) {
        UiSeam seam;
        seam.AnswerMessageBox(c.answer);
        EXPECT_EQ(WantsToSave(nullptr, "是否保存当前的设置。"), c.save) << c.answer;
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        const UiSeam::MessageBoxShown& shown = seam.messageBoxes.front();
        EXPECT_EQ(shown.text, CString("是否保存当前的设置。"));
        EXPECT_EQ(shown.caption, CString("提示"));
        EXPECT_EQ(shown.Icon(), static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(shown.Buttons(), static_cast<UINT>(MB_YESNO));
    }
}

}  // namespace

/*
 * Checks the question whether to save, which WantsToSave asks in a message box. A UiSeam object
 * supplies the answer and records each box, so the test can look at the text, caption, icon and
 * buttons afterwards. Every case creates its own seam, which keeps the count of recorded boxes at
 * one.
 */
#include "estatecore/core/SaveQuestion.h"

#include "platform/afx/win/UiSeam.h"

#include <gtest/gtest.h>

namespace save_question_test {

TEST(SaveQuestionTest, AsksYesOrNoWithTheInformationIconAndSavesOnYesOnly)
{
    struct Case {
        int answer;
        BOOL save;
    };
    for (const Case& c : {Case{IDYES, TRUE}, Case{IDNO, FALSE}}) {
        UiSeam seam;
        seam.AnswerMessageBox(c.answer);
        // Only the text is given, so the caption, the information icon and the yes/no buttons
        // checked below are the defaults.
        EXPECT_EQ(WantsToSave(nullptr, {"是否保存当前的设置。"}), c.save) << c.answer;
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        const UiSeam::MessageBoxShown& shown = seam.messageBoxes.front();
        EXPECT_EQ(shown.text, CString("是否保存当前的设置。"));
        EXPECT_EQ(shown.caption, CString("提示"));
        EXPECT_EQ(shown.Icon(), static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(shown.Buttons(), static_cast<UINT>(MB_YESNO));
    }
}

// A form keeps its own icon, caption and buttons; yes and OK both save.
TEST(SaveQuestionTest, KeepsTheFormsIconCaptionAndButtons)
{
    struct Case {
        Notice question;
        UINT buttons;
        int answer;
        BOOL save;
    };
    const Notice owners{"是否保存当前所作的设置？", NoticeIcon::Question, "确定"};
    const Notice rights{"是否保存所做的修改？", NoticeIcon::Question};
    // The buttons are passed apart from the notice, and the answer has to suit them: IDOK saves
    // for an OK/Cancel box just as IDYES does for a yes/no box.
    for (const Case& c : {Case{owners, MB_YESNO, IDYES, TRUE}, Case{owners, MB_YESNO, IDNO, FALSE},
                          Case{rights, MB_OKCANCEL, IDOK, TRUE}, Case{rights, MB_OKCANCEL, IDCANCEL, FALSE}}) {
        UiSeam seam;
        seam.AnswerMessageBox(c.answer);
        EXPECT_EQ(WantsToSave(nullptr, c.question, c.buttons), c.save)
            << c.question.text.toStdString() << " " << c.answer;
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        const UiSeam::MessageBoxShown& shown = seam.messageBoxes.front();
        EXPECT_EQ(shown.text, c.question.text);
        EXPECT_EQ(shown.caption, c.question.caption);
        EXPECT_EQ(shown.Icon(), static_cast<UINT>(MB_ICONQUESTION));
        EXPECT_EQ(shown.Buttons(), c.buttons);
    }
}

}  // namespace save_question_test

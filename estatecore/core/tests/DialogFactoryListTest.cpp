// Every name of the factory's list makes its dialog, except the dialogs not
// built yet, which the list below names; whoever builds one removes it here.
#include "DialogFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "viewkit/IMyDialog.h"

#include <memory>
#include <set>
#include <string>

namespace dialog_factory_list_test {

const std::set<std::string> kNotBuiltYet = {};

using DialogFactoryListTest = DialogFixture;

TEST_F(DialogFactoryListTest, EveryBuiltDialogIsMadeByName)
{
    std::set<std::string> gaps;     // null, yet not listed as not built
    std::set<std::string> madeNow;  // made, yet still listed as not built: take them out of the list
    for (const CString& name : DialogClassNames()) {
        std::unique_ptr<IMyDialog> dialog(CreateMyDialog(name));
        const bool listed = kNotBuiltYet.count(name.toStdString()) != 0;
        if (!dialog && !listed)
            gaps.insert(name.toStdString());
        if (dialog && listed)
            madeNow.insert(name.toStdString());
    }
    EXPECT_TRUE(gaps.empty()) << "the factory gives null for: " << testing::PrintToString(gaps);
    EXPECT_TRUE(madeNow.empty()) << "built now, remove from kNotBuiltYet: " << testing::PrintToString(madeNow);
    for (const std::string& name : kNotBuiltYet)
        EXPECT_TRUE(IsDialogClassName(CString(name))) << name << " is not a name of the factory's list";
}

}  // namespace dialog_factory_list_test

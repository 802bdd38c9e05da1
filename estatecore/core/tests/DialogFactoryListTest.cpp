// Every name of the factory's list makes its dialog, except the dialogs not
// built yet, which the list below names; whoever builds one removes it here.
#include "DialogFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "viewkit/IMyDialog.h"

#include <memory>
#include <set>
#include <string>

namespace {

const std::set<std::string> kNotBuiltYet = {
    "CGetChargeDlg",      "CInputOtherChargeDlg", "CBuyCardInPutDlg",    "CChargeQueryDlg",   "COweQueryDlg",
    "CStatChargeDlg",     "CStatisticsDlg",       "CQueryChargeListDlg", "CQueryFeeBill",     "CQueryNBFeeDlg",
    "CQueryNBStat",       "CQueryStatDlg",        "CQueryKuiZongDlg",    "CQueryForegiftDlg", "CQueryNBFeeBill",
    "CColligateInfoDlg",  "CFitQueryDlg",         "CCarDIADLOG",         "CCarbarnDlg",       "CParkDlg",
    "CQueryCarDlg",       "CCleanArrangeDlg",     "CCleanExamineDlg",    "CVirescenceDlg",    "CVirescenceDetailDlg",
    "CVirescenceExamDlg", "CVegeDIALOG",          "CRepairMngDlg",       "CLawMngDlg",        "CLoseReportDlg",
    "COperationDlg",      "CMaterialDlg",         "CMaContDlg",          "CExportMa",         "CStockApplyDlg",
    "CSectionSetDlg",     "CEmployeeInfDlg",      "CEmployeeCheckDlg",   "CWageNameDlg",      "CWageChargeDlg",
};

using DialogFactoryListTest = DialogFixture;

TEST_F(DialogFactoryListTest, EveryBuiltDialogIsMadeByName)
{
    std::set<std::string> missing;
    for (const CString& name : DialogClassNames()) {
        std::unique_ptr<IMyDialog> dialog(CreateMyDialog(name));
        if (!dialog)
            missing.insert(name.toStdString());
    }
    // A name here that the factory now makes belongs out of the list; one the list lacks is a gap.
    EXPECT_EQ(missing, kNotBuiltYet);
    for (const std::string& name : kNotBuiltYet)
        EXPECT_TRUE(IsDialogClassName(CString(name))) << name << " is not a name of the factory's list";
}

}  // namespace

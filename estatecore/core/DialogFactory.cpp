#include "estatecore/core/DialogFactory.h"

#include "estatecore/charges/CApportionInputDlg.h"
#include "estatecore/charges/CChargeSetDlg.h"
#include "estatecore/charges/CInputReadingDlg.h"
#include "estatecore/charges/CNBFeeItemDlg.h"
#include "estatecore/charges/CReadingGridDlg.h"
#include "estatecore/charges/CReadingQueryDlg.h"
#include "estatecore/charges/CWarnSetDlg.h"
#include "estatecore/charges/CWatAndEleNumDlg.h"
#include "estatecore/charges/CWaterChargeSetDlg.h"
#include "estatecore/collection/CBuyCardInPutDlg.h"
#include "estatecore/collection/CChargeBillDlg.h"
#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/collection/CInputOtherChargeDlg.h"
#include "estatecore/collection/CNBFeeDlg.h"
#include "estatecore/core/CAboutPropDlg.h"
#include "estatecore/core/CChangePasswordDlg.h"
#include "estatecore/core/CEnterDlg.h"
#include "estatecore/core/CImportDataDlg.h"
#include "estatecore/core/CInitDlg.h"
#include "estatecore/core/CMngRegionDlg.h"
#include "estatecore/core/COperatorDlg.h"
#include "estatecore/core/CPartPopedomDlg.h"
#include "estatecore/core/CPrintSetDlg.h"
#include "estatecore/core/CResetPasswordDlg.h"
#include "estatecore/core/CSkinDlg.h"
#include "estatecore/core/CTypeMngDlg.h"
#include "estatecore/core/ModuleBitmaps.h"
#include "estatecore/estate/CBuildingDlg.h"
#include "estatecore/estate/CEstateDlg.h"
#include "estatecore/estate/CGraphMyView.h"
#include "estatecore/estate/CStoreDlg.h"
#include "estatecore/estate/CTreeMyView.h"
#include "estatecore/owners/CClientInfoDlg.h"
#include "estatecore/owners/CCompanysDlg.h"
#include "estatecore/owners/CCouncialDlg.h"
#include "estatecore/owners/CCouncilMemberDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/owners/COwnerRegDlg.h"
#include "estatecore/owners/CQueryOwnerDlg.h"
#include "estatecore/parking/CCarDIADLOG.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "estatecore/parking/CParkDlg.h"
#include "estatecore/parking/CQueryCarDlg.h"
#include "estatecore/queries/CChargeQueryDlg.h"
#include "estatecore/queries/CColligateInfoDlg.h"
#include "estatecore/queries/CFitQueryDlg.h"
#include "estatecore/queries/COweQueryDlg.h"
#include "estatecore/queries/CQueryChargeListDlg.h"
#include "estatecore/queries/CQueryFeeBill.h"
#include "estatecore/queries/CQueryForegiftDlg.h"
#include "estatecore/queries/CQueryKuiZongDlg.h"
#include "estatecore/queries/CQueryNBFeeBill.h"
#include "estatecore/queries/CQueryNBFeeDlg.h"
#include "estatecore/queries/CQueryNBStat.h"
#include "estatecore/queries/CQueryStatDlg.h"
#include "estatecore/queries/CStatChargeDlg.h"
#include "estatecore/queries/CStatisticsDlg.h"
#include "estatecore/services/CCleanArrangeDlg.h"
#include "estatecore/services/CCleanExamineDlg.h"
#include "estatecore/services/CLawMngDlg.h"
#include "estatecore/services/CLoseReportDlg.h"
#include "estatecore/services/CRepairMngDlg.h"
#include "estatecore/services/CVegeDIALOG.h"
#include "estatecore/services/CVirescenceDetailDlg.h"
#include "estatecore/services/CVirescenceDlg.h"
#include "estatecore/services/CVirescenceExamDlg.h"
#include "estatecore/stockstaff/CEmployeeCheckDlg.h"
#include "estatecore/stockstaff/CEmployeeInfDlg.h"
#include "estatecore/stockstaff/CExportMa.h"
#include "estatecore/stockstaff/CMaContDlg.h"
#include "estatecore/stockstaff/CMaterialDlg.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "estatecore/stockstaff/CSectionSetDlg.h"
#include "estatecore/stockstaff/CStockApplyDlg.h"
#include "estatecore/stockstaff/CWageChargeDlg.h"
#include "estatecore/stockstaff/CWageNameDlg.h"
#include "estatecore/upload/CUpdateDlg.h"

namespace {

template <typename Dialog>
IMyDialog* Create()
{
    return new Dialog(nullptr);
}

struct DialogClass {
    const char* name;
    DialogCreator create;
};

// Every dialog the programs may ask for by name, grouped by subsystem.
// A null creator marks a dialog that is not built yet.
const DialogClass kDialogClasses[] = {
    // Session, permissions and dialog framework
    {"CEnterDlg", Create<CEnterDlg>},
    {"CMngRegionDlg", Create<CMngRegionDlg>},
    {"COperatorDlg", Create<COperatorDlg>},
    {"CPartPopedomDlg", Create<CPartPopedomDlg>},
    {"CChangePasswordDlg", Create<CChangePasswordDlg>},
    {"CResetPasswordDlg", Create<CResetPasswordDlg>},
    {"CImportDataDlg", Create<CImportDataDlg>},
    {"CAboutPropDlg", Create<CAboutPropDlg>},
    {"CUpdateDlg", Create<CUpdateDlg>},
    {"CInitDlg", Create<CInitDlg>},
    {"CPrintSetDlg", Create<CPrintSetDlg>},
    {"CSkinDlg", Create<CSkinDlg>},
    {"CTypeMngDlg", Create<CTypeMngDlg>},
    // Estate structure and graph view
    {"CEstateDlg", Create<first::CEstateDlg>},
    {"CBuildingDlg", Create<CBuildingDlg>},
    {"CStoreDlg", Create<first::CStoreDlg>},
    {"CStallDlg", Create<first::CStallDlg>},
    // Owners, tenants and clients
    {"COwnerRegDlg", Create<COwnerRegDlg>},
    {"COwnerDataDlg", Create<first::COwnerDataDlg>},
    {"COwnerCouncilDlg", Create<first::COwnerCouncilDlg>},
    {"CCouncialDlg", Create<CCouncialDlg>},
    {"CCouncilMemberDlg", Create<CCouncilMemberDlg>},
    {"CCompanysDlg", Create<CCompanysDlg>},
    {"CClientInfoDlg", Create<CClientInfoDlg>},
    {"CQueryOwnerDlg", Create<CQueryOwnerDlg>},
    // Charge items and meter readings
    {"CChargeSetDlg", Create<CChargeSetDlg>},
    {"CInputReadingDlg", Create<CInputReadingDlg>},
    {"CBatchInPut", Create<CBatchInPut>},
    {"CWaterChargeSetDlg", Create<CWaterChargeSetDlg>},
    {"CApportionInputDlg", Create<CApportionInputDlg>},
    {"CReadingQueryDlg", Create<CReadingQueryDlg>},
    {"CWarnSetDlg", Create<CWarnSetDlg>},
    {"CWatAndEleNumDlg", Create<CWatAndEleNumDlg>},
    {"CNewInputWEReadingDlg", Create<CNewInputWEReadingDlg>},
    {"CNBFeeItemDlg", Create<CNBFeeItemDlg>},
    // Fee collection and receipts
    {"CGetChargeDlg", Create<CGetChargeDlg>},
    {"CChargeBillDlg", Create<CChargeBillDlg>},
    {"CInputOtherChargeDlg", Create<CInputOtherChargeDlg>},
    {"CBuyCardInPutDlg", Create<CBuyCardInPutDlg>},
    {"CNBFeeDlg", Create<CNBFeeDlg>},
    // Fee queries and statistics
    {"CChargeQueryDlg", Create<CChargeQueryDlg>},
    {"COweQueryDlg", Create<COweQueryDlg>},
    {"CStatChargeDlg", Create<CStatChargeDlg>},
    {"CStatisticsDlg", Create<CStatisticsDlg>},
    {"CQueryChargeListDlg", Create<CQueryChargeListDlg>},
    {"CQueryFeeBill", Create<CQueryFeeBill>},
    {"CQueryNBFeeDlg", Create<CQueryNBFeeDlg>},
    {"CQueryNBStat", Create<CQueryNBStat>},
    {"CQueryStatDlg", Create<CQueryStatDlg>},
    {"CQueryKuiZongDlg", Create<CQueryKuiZongDlg>},
    {"CQueryForegiftDlg", Create<CQueryForegiftDlg>},
    {"CQueryNBFeeBill", Create<CQueryNBFeeBill>},
    {"CColligateInfoDlg", Create<CColligateInfoDlg>},
    {"CFitQueryDlg", Create<first::CFitQueryDlg>},
    // Parking
    {"CCarDIADLOG", Create<CCarDIADLOG>},
    {"CCarbarnDlg", Create<first::CCarbarnDlg>},
    {"CParkDlg", Create<first::CParkDlg>},
    {"CQueryCarDlg", Create<CQueryCarDlg>},
    // Property services
    {"CCleanArrangeDlg", Create<first::CCleanArrangeDlg>},
    {"CCleanExamineDlg", Create<first::CCleanExamineDlg>},
    {"CVirescenceDlg", Create<first::CVirescenceDlg>},
    {"CVirescenceDetailDlg", Create<first::CVirescenceDetailDlg>},
    {"CVirescenceExamDlg", Create<first::CVirescenceExamDlg>},
    {"CVegeDIALOG", Create<CVegeDIALOG>},
    {"CRepairMngDlg", Create<CRepairMngDlg>},
    {"CLawMngDlg", Create<CLawMngDlg>},
    {"CLoseReportDlg", Create<CLoseReportDlg>},
    // Stock and staff
    {"COperationDlg", Create<COperationDlg>},
    {"CMaterialDlg", Create<CMaterialDlg>},
    {"CMaContDlg", Create<CMaContDlg>},
    {"CExportMa", Create<CExportMa>},
    {"CStockApplyDlg", Create<CStockApplyDlg>},
    {"CSectionSetDlg", Create<CSectionSetDlg>},
    {"CEmployeeInfDlg", Create<first::CEmployeeInfDlg>},
    {"CEmployeeCheckDlg", Create<CEmployeeCheckDlg>},
    {"CWageNameDlg", Create<CWageNameDlg>},
    {"CWageChargeDlg", Create<CWageChargeDlg>},
};

const DialogClass* FindDialogClass(const CString& className)
{
    for (const DialogClass& dialogClass : kDialogClasses) {
        if (className == CString(dialogClass.name))
            return &dialogClass;
    }
    return nullptr;
}

}  // namespace

DialogCreator FindDialogCreator(const CString& className)
{
    const DialogClass* dialogClass = FindDialogClass(className);
    return dialogClass ? dialogClass->create : nullptr;
}

bool IsDialogClassName(const CString& className)
{
    return FindDialogClass(className) != nullptr;
}

std::vector<CString> DialogClassNames()
{
    std::vector<CString> names;
    for (const DialogClass& dialogClass : kDialogClasses)
        names.emplace_back(dialogClass.name);
    return names;
}

IMyDialog* CreateMyDialog(CString className)
{
    OpenModuleBitmaps();
    const DialogCreator create = FindDialogCreator(className);
    return create ? create() : nullptr;
}

IMyViewCtrl* CreateViewCtrl(CString className)
{
    OpenModuleBitmaps();
    if (className == "CTreeMyView")
        return new CTreeMyView;
    if (className == "CGraphMyView")
        return new CGraphMyView;
    return nullptr;
}

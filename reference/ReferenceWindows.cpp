/*
 * Connects the main window's reference-data commands to the windows they open. Each opener
 * registered here hands ShowChildForm the global pointer of its form. The lambdas capture nothing,
 * so the pointer is looked up when the command runs and not at registration. A new reference
 * window needs its header above and one more line in the function.
 */
#include "ReferenceWindows.h"

#include "JiChu_BalanceMode_Frm.h"
#include "JiChu_Customer_Frm.h"
#include "JiChu_DeliveryType_Frm.h"
#include "JiChu_GongYingShang_Frm.h"
#include "JiChu_ManuFacturer_Frm.h"
#include "JiChu_MeasureUnit_Frm.h"
#include "JiChu_PeasantInfo_Frm.h"
#include "JiChu_ProductColor_Frm.h"
#include "JiChu_ProductionDept_Frm.h"
#include "JiChu_RetreatLibraryType_Frm.h"
#include "JiChu_WareHouse_Frm.h"
#include "JiChu_WareHousingType_Frm.h"
#include "ProductWindows.h"
#include "Query_PeasantInfo_Frm.h"
#include "app/Commands.h"
#include "app/ShowChildForm.h"

using namespace Qt::StringLiterals;

void RegisterReferenceWindows()
{
    RegisterCommandOpener(u"BarBt_WareHousingType"_s, [] { ShowChildForm(JiChu_WareHousingType_Form); });
    RegisterCommandOpener(u"BarBt_DeliveryType"_s, [] { ShowChildForm(JiChu_DeliveryType_Form); });
    RegisterCommandOpener(u"BarBt_RetreatLibraryType"_s, [] { ShowChildForm(JiChu_RetreatLibraryType_Form); });
    RegisterCommandOpener(u"BarBt_WareHouse"_s, [] { ShowChildForm(JiChu_WareHouse_Form); });
    RegisterCommandOpener(u"BarBt_BalanceMode"_s, [] { ShowChildForm(JiChu_BalanceMode_Form); });
    RegisterCommandOpener(u"BarBt_ProductColor"_s, [] { ShowChildForm(JiChu_ProductColor_Form); });
    RegisterCommandOpener(u"BarBt_MeasureUnit"_s, [] { ShowChildForm(JiChu_MeasureUnit_Form); });
    // This key starts with "BarBtn_" where the others start with "BarBt_"; the text has to equal
    // the command's name.
    RegisterCommandOpener(u"BarBtn_GongYingShang"_s, [] { ShowChildForm(JiChu_GongYingShang_Form); });
    RegisterCommandOpener(u"BarBt_ManuFacturer"_s, [] { ShowChildForm(JiChu_ManuFacturer_Form); });
    RegisterCommandOpener(u"BarBt_Customer"_s, [] { ShowChildForm(JiChu_Customer_Form); });
    RegisterCommandOpener(u"BarBt_ProductionDept"_s, [] { ShowChildForm(JiChu_ProductionDept_Form); });
    RegisterCommandOpener(u"BarBt_PeasantInfo"_s, [] { ShowChildForm(JiChu_PeasantInfo_Form); });
    RegisterCommandOpener(u"BarBt_Query_PeasantInfo"_s, [] { ShowChildForm(Query_PeasantInfo_Form); });
    // The two product catalogues have show functions of their own, so their openers are registered
    // separately; this call brings them in.
    RegisterProductWindows();
}

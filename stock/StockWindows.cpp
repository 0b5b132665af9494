/*
 * Binds eight stock commands of the main window to openers that show the matching ledger or stock
 * list, so a form is shown when its opener runs and not while the openers are registered.
 */
#include "StockWindows.h"

#include "Query_StockpileChengPinInfo_Frm.h"
#include "Query_StockpileProductInfo_Frm.h"
#include "TaiZhang_PeiJianRuKu_Frm.h"
#include "TaiZhang_PeiJianChuKu_Frm.h"
#include "TaiZhang_PeiJianTuiKu_Frm.h"
#include "TaiZhang_ChengPinRuKu_Frm.h"
#include "TaiZhang_ChengPinChuKu_Frm.h"
#include "TaiZhang_ChengPinTuiKu_Frm.h"
#include "app/Commands.h"
#include "app/ShowChildForm.h"

using namespace Qt::StringLiterals;

void RegisterStockWindows()
{
    // The lambdas capture nothing, so an opener stays valid long after this function has returned.
    // The names here and those of the main window's commands must be changed together.
    RegisterCommandOpener(u"BarBt_PeiJianRuKu"_s, [] { ShowChildForm(TaiZhang_PeiJianRuKu_Form); });
    RegisterCommandOpener(u"BarBt_PeiJianChuKu"_s, [] { ShowChildForm(TaiZhang_PeiJianChuKu_Form); });
    RegisterCommandOpener(u"BarBt_PeiJianTuiKu"_s, [] { ShowChildForm(TaiZhang_PeiJianTuiKu_Form); });
    RegisterCommandOpener(u"BarBt_ChengPinRuKu"_s, [] { ShowChildForm(TaiZhang_ChengPinRuKu_Form); });
    RegisterCommandOpener(u"BarBt_ChengPinChuKu"_s, [] { ShowChildForm(TaiZhang_ChengPinChuKu_Form); });
    RegisterCommandOpener(u"BarBt_ChengPinTuiKu"_s, [] { ShowChildForm(TaiZhang_ChengPinTuiKu_Form); });
    RegisterCommandOpener(u"BarBt_PeiJianKuCun"_s, [] { ShowChildForm(Query_StockpileProductInfo_Form); });
    RegisterCommandOpener(u"BarBt_ChengPinKuCun"_s, [] { ShowChildForm(Query_StockpileChengPinInfo_Form); });
}

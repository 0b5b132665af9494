#include "StockWindows.h"

#include "Query_StockpileChengPinInfo_Frm.h"
#include "Query_StockpileProductInfo_Frm.h"
#include "app/Commands.h"
#include "app/ShowChildForm.h"

using namespace Qt::StringLiterals;

void RegisterStockWindows()
{
    RegisterCommandOpener(u"BarBt_PeiJianKuCun"_s, [] { ShowChildForm(Query_StockpileProductInfo_Form); });
    RegisterCommandOpener(u"BarBt_ChengPinKuCun"_s, [] { ShowChildForm(Query_StockpileChengPinInfo_Form); });
}

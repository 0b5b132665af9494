/*
 * Binds two command names to the functions that show the raw-material and finished-product
 * catalogue windows.
 */
#include "ProductWindows.h"

#include "JiChu_ChengPinInfo_Frm.h"
#include "JiChu_ProductInfo_Frm.h"
#include "app/Commands.h"

using namespace Qt::StringLiterals;

void RegisterProductWindows()
{
    RegisterCommandOpener(u"BarBt_ProductInfo"_s, [] { ShowProductInfoForm(); });
    RegisterCommandOpener(u"BarBt_ChengPinInfo"_s, [] { ShowChengPinInfoForm(); });
}

#include "ProductWindows.h"

#include "JiChu_ChengPinInfo_Frm.h"
#include "JiChu_ProductInfo_Frm.h"
#include "ProductInfoTreeUtils.h"
#include "app/Commands.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

using namespace Qt::StringLiterals;

void RegisterProductWindows()
{
    RegisterCommandOpener(u"BarBt_ProductInfo"_s, [] { ShowProductInfoForm(); });
    RegisterCommandOpener(u"BarBt_ChengPinInfo"_s, [] { ShowChengPinInfoForm(); });
}

void ShowProductWindowError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const mv::SilentAbort &) {
    } catch (const mv::Abort &) {
    } catch (const mv::DbError &e) {
        MsgError(e.text());
    } catch (const TProductTreeError &e) {
        MsgError(e.text());
    } catch (const std::exception &e) {
        MsgError(QString::fromUtf8(e.what()));
    }
}

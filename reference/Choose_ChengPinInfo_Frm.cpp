/*
 * Sets up the shared product chooser for finished products. chengPinInfoDesc() takes the
 * catalogue's description and adds captions, search SQL and columns; the form then leaves the
 * chosen keys in ChosenKeys, from which RunProductChooser() returns them.
 */
#include "Choose_ChengPinInfo_Frm.h"

#include "Add_ChengPinInfo_Frm.h"

using namespace Qt::StringLiterals;

namespace {

QString ChosenKeys;

TProductChooseDesc chengPinInfoDesc()
{
    TProductChooseDesc s;
    // Assigns only the catalogue part of the description; the chooser's own fields follow.
    static_cast<TProductCatalogDesc &>(s) = ChengPinInfoCatalog();
    s.formName = u"Choose_ChengPinInfo_Form"_s;
    s.caption = u"选择成品"_s;
    s.sortTabCaption = u"成品分类"_s;
    s.infoTabCaption = u"成品信息"_s;
    s.searchSql = u"select * from sal_tChengPinInfo where ProductNumber like :ProductNumber  or ProductName like "
                  u":ProductName or ProductModel like :ProductModel"_s;
    // The numbers are widths in characters. The tick column must stay first, as the base form
    // treats column 0 as the tick box.
    s.columns = {
        {{u"selected"_s, u"选择"_s}, 3},
        {{u"ProductName"_s, u"成品名称"_s}, 25},
        {{u"ProductModel"_s, u"规格型号"_s}, 15},
        {{u"SubsidyMoney"_s, u"补贴金额(元)"_s}, 12},
        {{u"MatchedPower"_s, u"配套动力"_s}, 15},
        {{u"EngineNumbei"_s, u"发动机号"_s}, 15},
        {{u"MeasureUnitName"_s, u"单位"_s}, 5},
        {{u"Remark"_s, u"备注"_s}, 20},
    };
    return s;
}

} // namespace

TChoose_ChengPinInfo_Form::TChoose_ChengPinInfo_Form(bool multiSelect, QWidget *parent)
    : TProductChoose_Form(chengPinInfoDesc(), ChosenKeys, parent), MultiSelect(multiSelect)
{
    DSet_ChengPinInfo = DS_ProductInfo;
}

void TChoose_ChengPinInfo_Form::FormShow()
{
    if (!MultiSelect)
        setTickColumnVisible(false);
    TProductChoose_Form::FormShow();
}

QString ChooseChengPinInfo(bool MultiSelect)
{
    return RunProductChooser(new TChoose_ChengPinInfo_Form(MultiSelect), ChosenKeys);
}

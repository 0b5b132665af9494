/*
 * Sets up the shared product picker for raw materials by filling in its description, then runs it
 * modally. The form writes the joined keys into ChosenKeys, and RunProductChooser hands them back
 * and empties the string again.
 */
#include "Choose_ProductInfo_Frm.h"

using namespace Qt::StringLiterals;

namespace {

QString ChosenKeys;

TProductChooseDesc productInfoDesc()
{
    TProductChooseDesc s;
    // Copies just the catalogue part of the description; the picker's own fields follow.
    static_cast<TProductCatalogDesc &>(s) = ProductInfoCatalog();
    s.formName = u"Choose_ProductInfo_Form"_s;
    s.caption = u"选择原材料"_s;
    s.searchSql = u"select * from sal_tProductInfo where ProductNumber like :ProductNumber  or ProductName like "
                  u":ProductName or ProductModel like :ProductModel"_s;
    // Must come before the two extra columns, since it assigns the whole column list and would
    // drop them.
    DescribeProductInfoPicker(s);
    s.columns << QPair<mv::GridColumn, int>{{u"ManuFacturerName"_s, u"生产厂商"_s}, 15}
              << QPair<mv::GridColumn, int>{{u"Remark"_s, u"备注"_s}, 15};
    return s;
}

} // namespace

void DescribeProductInfoPicker(TProductChooseDesc &desc)
{
    desc.sortTabCaption = u"原材料分类"_s;
    desc.infoTabCaption = u"原材料信息"_s;
    desc.columns = {
        {{u"selected"_s, u"选择"_s}, 3},
        {{u"ProductNumber"_s, u"原材料编号"_s}, 12},
        {{u"ProductName"_s, u"原材料名称"_s}, 25},
        {{u"ProductModel"_s, u"规格型号"_s}, 15},
        {{u"ProductColor"_s, u"颜色"_s}, 8},
        {{u"MeasureUnitName"_s, u"单位"_s}, 5},
    };
}

// ================================================================ TChoose_ProductInfo_Form

TChoose_ProductInfo_Form::TChoose_ProductInfo_Form(QWidget *parent)
    : TProductChoose_Form(productInfoDesc(), ChosenKeys, parent)
{
    DSet_ProductInfo = DS_ProductInfo;
}

QString ChooseProductInfo()
{
    return RunProductChooser(new TChoose_ProductInfo_Form, ChosenKeys);
}

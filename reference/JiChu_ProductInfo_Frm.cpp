#include "JiChu_ProductInfo_Frm.h"

#include "Add_ProductInfo_Frm.h"
#include "Modify_ProductInfo_Frm.h"
#include "app/ShowChildForm.h"

using namespace Qt::StringLiterals;

RegisteredWindow<TJiChu_ProductInfo_Form> JiChu_ProductInfo_Form;

namespace {

TProductBrowserDesc productInfoDesc()
{
    TProductBrowserDesc s;
    // Fills the catalogue base alone; the assignments that follow set the browser's members.
    static_cast<TProductCatalogDesc &>(s) = ProductInfoCatalog();
    s.formName = u"JiChu_ProductInfo_Form"_s;
    s.caption = u"原材料信息管理"_s;
    s.sortTabCaption = u"原材料类别"_s;
    s.infoTabCaption = u"原材料信息"_s;
    s.columns = {
        {u"ProductNumber"_s, {}, 100},
        {u"ProductName"_s, {}, 300},
        {u"ProductModel"_s, {}, 200},
        {u"ProductColor"_s, {}, 80},
        {u"MeasureUnitName"_s, {}, 50, Qt::AlignCenter},
        {u"ManuFacturerName"_s, {}, 200},
        {u"Remark"_s, {}, 200},
    };
    s.addItemCaption = u"新增原材料"_s;
    s.modifyItemCaption = u"修改原材料"_s;
    s.delItemCaption = u"删除原材料"_s;
    s.deleteRefusedText = u"该原材料信息已被引用，不能删除！"_s;
    return s;
}

} // namespace

// ================================================================ TJiChu_ProductInfo_Form

TJiChu_ProductInfo_Form::TJiChu_ProductInfo_Form(QWidget *parent) : TProductBrowser_Form(productInfoDesc(), parent)
{
    // A second name for the base browser's dataset, not a separate one; ModifyProductInfo() reads
    // the current row through it.
    DSet_ProductInfo = DS_ProductInfo;
}

TJiChu_ProductInfo_Form::~TJiChu_ProductInfo_Form() = default;

void TJiChu_ProductInfo_Form::AddItemInfo(const TNodeData &category)
{
    AddProductInfo(category);
}

void TJiChu_ProductInfo_Form::ModifyItemInfo()
{
    ModifyProductInfo();
}

bool ShowProductInfoForm()
{
    return ShowChildForm(JiChu_ProductInfo_Form);
}

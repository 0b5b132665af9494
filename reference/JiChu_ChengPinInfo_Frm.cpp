#include "JiChu_ChengPinInfo_Frm.h"

#include "Add_ChengPinInfo_Frm.h"
#include "Modify_ChengPinInfo_Frm.h"
#include "app/ShowChildForm.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

RegisteredWindow<TJiChu_ChengPinInfo_Form> JiChu_ChengPinInfo_Form;

namespace {

TProductBrowserDesc chengPinInfoDesc()
{
    TProductBrowserDesc s;
    // Assigns only the catalogue base of the descriptor; the browser's own members are filled in
    // below.
    static_cast<TProductCatalogDesc &>(s) = ChengPinInfoCatalog();
    s.formName = u"JiChu_ChengPinInfo_Form"_s;
    s.caption = u"成品信息管理"_s;
    s.sortTabCaption = u"成品类别"_s;
    s.infoTabCaption = u"成品信息"_s;
    s.columns = {
        {u"ProductName"_s, {}, 200},
        {u"ProductModel"_s, {}, 150},
        {u"SubsidyMoney"_s, {}, 110},
        {u"MatchedPower"_s, {}, 150},
        {u"EngineNumbei"_s, {}, 150},
        {u"MeasureUnitName"_s, {}, 50, Qt::AlignCenter},
        {u"Remark"_s, {}, 200},
    };
    s.addItemCaption = u"新增成品"_s;
    s.modifyItemCaption = u"修改成品"_s;
    s.delItemCaption = u"删除成品"_s;
    s.deleteRefusedText = u"该成品信息已被引用，不能删除！"_s;
    return s;
}

} // namespace

TJiChu_ChengPinInfo_Form::TJiChu_ChengPinInfo_Form(QWidget *parent) : TProductBrowser_Form(chengPinInfoDesc(), parent)
{
    DSet_ChengPinInfo = DS_ProductInfo;
}

TJiChu_ChengPinInfo_Form::~TJiChu_ChengPinInfo_Form() = default;

void TJiChu_ChengPinInfo_Form::AddItemInfo(const TNodeData &category)
{
    // The category is const, so a copy takes the key list of the selected tree branch before it
    // goes to the dialog.
    TNodeData data = category;
    data.Number = GetSortKeyList(RzTv_Catalog->currentItem());
    AddChengPinInfo(data);
}

void TJiChu_ChengPinInfo_Form::ModifyItemInfo()
{
    ModifyChengPinInfo();
}

bool ShowChengPinInfoForm()
{
    return ShowChildForm(JiChu_ChengPinInfo_Form);
}

/*
 * Edits the current finished product through a buffer. Creation remembers the row's model and name
 * and copies the row into MT_Info; OK checks the buffer and stores it. The dialog closes as
 * accepted only when both steps succeed.
 */
#include "Modify_ChengPinInfo_Frm.h"

#include "JiChu_ChengPinInfo_Frm.h"
#include "app/DM_Frm.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TModify_ChengPinInfo_Form::TModify_ChengPinInfo_Form(mv::DataSet *target, QWidget *parent)
    : TAdd_ChengPinInfo_Form(target, TNodeData(), parent, false)
{
    setObjectName(u"Modify_ChengPinInfo_Form"_s);
    setWindowTitle(u"修改成品信息"_s);
    // Called here because a virtual call made in the base constructor would not reach this
    // override.
    FormCreate();
}

void TModify_ChengPinInfo_Form::FormCreate()
{
    TAdd_ChengPinInfo_Form::FormCreate();
    OldModel = Target->asString(u"ProductModel"_s);
    OldName = Target->asString(u"ProductName"_s);
    DM_Form->CopyFieldValues(*Target, *MT_Info);
    if (MT_Info->isEditing())
        MT_Info->post();
}

void TModify_ChengPinInfo_Form::FormShow()
{
    TAdd_Basal_Form::FormShow();
    cxDBTxt_Name->setFocus();
}

void TModify_ChengPinInfo_Form::RzBt_OkClick()
{
    const QString model = MT_Info->asString(u"ProductModel"_s).trimmed();
    const QString name = MT_Info->asString(u"ProductName"_s).trimmed();
    // Model and name count as one pair: changing A1 to A2 under the same name already passes true.
    if (!CheckInput(model != OldModel || name != OldName))
        return;
    if (StoreBuffer(false))
        accept();
}

void ModifyChengPinInfo()
{
    if (!JiChu_ChengPinInfo_Form || JiChu_ChengPinInfo_Form->DSet_ChengPinInfo->isEmpty())
        return;
    QPointer<TModify_ChengPinInfo_Form> form = new TModify_ChengPinInfo_Form(JiChu_ChengPinInfo_Form->DSet_ChengPinInfo);
    mv::DialogRunner::exec(form);
    delete form.data();
}

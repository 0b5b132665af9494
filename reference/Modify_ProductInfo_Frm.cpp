/*
 * Edits the current raw material through a buffer. Creation saves the old number and name and
 * copies the row into MT_Info; OK flags which of the two changed, checks the input and stores it.
 * Without an open browser or a row in its list, no dialog appears.
 */
#include "Modify_ProductInfo_Frm.h"

#include "JiChu_ProductInfo_Frm.h"
#include "app/DM_Frm.h"
#include "platform/widgets/DialogRunner.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TModify_ProductInfo_Form::TModify_ProductInfo_Form(mv::DataSet *target, QWidget *parent)
    : TAdd_ProductInfo_Form(target, TNodeData(), parent, false)
{
    setObjectName(u"Modify_ProductInfo_Form"_s);
    setWindowTitle(u"修改原材料信息"_s);
    FormCreate();
}

void TModify_ProductInfo_Form::FormCreate()
{
    TAdd_ProductInfo_Form::FormCreate();
    OldNumber = Target->asString(u"ProductNumber"_s);
    OldName = Target->asString(u"ProductName"_s);
    DM_Form->CopyFieldValues(*Target, *MT_Info);
    // Posts only if the copy left the buffer in edit state.
    if (MT_Info->isEditing())
        MT_Info->post();
}

void TModify_ProductInfo_Form::FormShow()
{
    TAdd_Basal_Form::FormShow();
    cxDBTxt_ProductNumber->setFocus();
}

void TModify_ProductInfo_Form::RzBt_OkClick()
{
    const QString number = MT_Info->asString(u"ProductNumber"_s).trimmed();
    const QString name = MT_Info->asString(u"ProductName"_s).trimmed();
    if (!CheckInput(number != OldNumber, name != OldName))
        return;
    if (StoreBuffer(false))
        accept();
}

void ModifyProductInfo()
{
    if (!JiChu_ProductInfo_Form || JiChu_ProductInfo_Form->DSet_ProductInfo->isEmpty())
        return;
    // QPointer turns null if the dialog is destroyed while it runs, which makes the later delete
    // harmless.
    QPointer<TModify_ProductInfo_Form> form = new TModify_ProductInfo_Form(JiChu_ProductInfo_Form->DSet_ProductInfo);
    mv::DialogRunner::exec(form);
    delete form.data();
}

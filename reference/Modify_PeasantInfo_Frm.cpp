/*
 * Edits the buyer list's current row through a buffer. Creation keeps the old name and identity
 * number and copies the row into MT_Info; OK compares, checks and stores. A refused check or a
 * failed store leaves the dialog open with the input intact.
 */
#include "Modify_PeasantInfo_Frm.h"

#include "JiChu_PeasantInfo_Frm.h"
#include "app/DM_Frm.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TModify_PeasantInfo_Form::TModify_PeasantInfo_Form(mv::DataSet *target, QWidget *parent)
    : TAdd_PeasantInfo_Form(target, parent, false)
{
    setObjectName(u"Modify_PeasantInfo_Form"_s);
    setWindowTitle(u"修改购机用户信息"_s);
    FormCreate();
}

void TModify_PeasantInfo_Form::FormCreate()
{
    TAdd_PeasantInfo_Form::FormCreate();
    OldIDNumber = Target->asString(u"IDNumber"_s);
    OldUnitName = Target->asString(u"UnitName"_s);
    DM_Form->CopyFieldValues(*Target, *MT_Info);
    if (MT_Info->isEditing())
        MT_Info->post();
}

void TModify_PeasantInfo_Form::FormShow()
{
    // Calls the common base directly, bypassing the new-buyer dialog's level.
    TAdd_Basal_Form::FormShow();
    cxDBTxt_Name->setFocus();
}

void TModify_PeasantInfo_Form::RzBt_OkClick()
{
    const QString name = MT_Info->asString(u"UnitName"_s).trimmed();
    const QString idNumber = MT_Info->asString(u"IDNumber"_s).trimmed();
    // Each value has its own flag: a corrected name with an unchanged identity number passes true,
    // false.
    if (!CheckInput(name != OldUnitName, idNumber != OldIDNumber))
        return;
    if (StoreBuffer(false))
        accept();
}

void ModifyPeasantInfo()
{
    if (!JiChu_PeasantInfo_Form || JiChu_PeasantInfo_Form->DSet_Edit->isEmpty())
        return;
    QPointer<TModify_PeasantInfo_Form> form = new TModify_PeasantInfo_Form(JiChu_PeasantInfo_Form->DSet_Edit);
    mv::DialogRunner::exec(form);
    delete form.data();
}

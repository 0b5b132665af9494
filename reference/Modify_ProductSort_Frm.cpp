/*
 * Reuses the new-category dialog for editing: the current name and code fill the buffer on show,
 * and the result returns through a shared slot.
 */
#include "Modify_ProductSort_Frm.h"

#include "platform/widgets/DialogRunner.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TModify_ProductSort_Form::TModify_ProductSort_Form(const TEditNodePack &current, QWidget *parent)
    : TAdd_ProductSort_Form(parent), current_(current)
{
    setObjectName(u"Modify_ProductSort_Form"_s);
    setWindowTitle(u"编辑类别"_s);
}

void TModify_ProductSort_Form::FormShow()
{
    // Runs first so that the category's values replace what the base puts in the buffer.
    TAdd_ProductSort_Form::FormShow();
    MT_Info->setValue(u"sName"_s, current_.Name);
    MT_Info->setValue(u"sCode"_s, current_.Code);
    MT_Info->post();
}

TEditNodePack ModifyProductSort(const TEditNodePack &Current)
{
    QPointer<TModify_ProductSort_Form> form = new TModify_ProductSort_Form(Current);
    mv::DialogRunner::exec(form);
    delete form.data();
    // Copied before the slot is cleared, so this pair cannot linger into a later run.
    const TEditNodePack result = ProductSortResult();
    ProductSortResult() = TEditNodePack();
    return result;
}

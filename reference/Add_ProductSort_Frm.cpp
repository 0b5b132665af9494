/*
 * Asks for a new category's name and code in a modal dialog and returns them by value. The OK
 * handler copies the edited record into one static pack behind ProductSortResult(), and
 * AddProductSort() takes it from there after the dialog is gone. FormCreate() empties that pack
 * when a dialog is built, so a cancelled run returns an empty one.
 */
#include "Add_ProductSort_Frm.h"

#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

TEditNodePack &ProductSortResult()
{
    static TEditNodePack result;
    return result;
}

TAdd_ProductSort_Form::TAdd_ProductSort_Form(QWidget *parent) : TAdd_Basal_Form(parent)
{
    setObjectName(u"Add_ProductSort_Form"_s);
    setWindowTitle(u"新增类别"_s);

    MT_Info->addField(u"sName"_s, mv::FieldKind::String, 100);
    MT_Info->addField(u"sCode"_s, mv::FieldKind::String, 50);

    // Required fields have blue labels.
    RzLab_Name->setText(u"类别名称："_s);
    RzLab_Name->setStyleSheet(u"color: blue;"_s);
    RzLab_Name->setGeometry(24, 32, 82, 21);
    cxDBTxt_Name->setGeometry(105, 31, 300, 23);

    RzLab_Code = new QLabel(u"类别代码："_s, RzPanel_Edit);
    RzLab_Code->setObjectName(u"RzLab_Code"_s);
    RzLab_Code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzLab_Code->setGeometry(24, 72, 82, 21);
    cxDBTxt_Code = new mv::DBTextEdit(RzPanel_Edit);
    cxDBTxt_Code->setObjectName(u"cxDBTxt_Code"_s);
    cxDBTxt_Code->setGeometry(105, 71, 300, 23);
    RzLab_Code->setBuddy(cxDBTxt_Code);
    setTabOrder(cxDBTxt_Name, cxDBTxt_Code);

    connect(RzBt_Ok, &QPushButton::clicked, this, &TAdd_ProductSort_Form::RzBt_OkClick);

    // A virtual call made in a constructor stops at this class, so an override in a further
    // subclass would not run here.
    FormCreate();
    cxDBTxt_Name->bind(MT_Info, u"sName"_s);
    cxDBTxt_Code->bind(MT_Info, u"sCode"_s);
}

void TAdd_ProductSort_Form::FormCreate()
{
    TAdd_Basal_Form::FormCreate();
    ProductSortResult() = TEditNodePack();
}

void TAdd_ProductSort_Form::RzBt_OkClick()
{
    // A name of blanks is a name: only the empty box is refused.
    if (cxDBTxt_Name->text().isEmpty()) {
        MsgFieldEmpty(RzLab_Name->text());
        cxDBTxt_Name->setFocus();
        return;
    }
    // An edit still pending is posted first, so that the fields read below hold what the user
    // typed.
    if (MT_Info->isEditing())
        MT_Info->post();
    TEditNodePack &result = ProductSortResult();
    result.Name = MT_Info->asString(u"sName"_s);
    result.Code = MT_Info->asString(u"sCode"_s);
    accept();
}

TEditNodePack AddProductSort()
{
    QPointer<TAdd_ProductSort_Form> form = new TAdd_ProductSort_Form;
    mv::DialogRunner::exec(form);
    delete form.data();
    // Copied before the reset, because ProductSortResult() returns a reference to the one shared
    // pack.
    const TEditNodePack result = ProductSortResult();
    ProductSortResult() = TEditNodePack();
    return result;
}

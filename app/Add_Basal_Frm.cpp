/*
 * Lays out the common frame of the add and modify dialogs: an edit area with a name box above a
 * strip with the save and cancel buttons. The constructor creates the in-memory buffer and the
 * widgets but neither opens the buffer nor binds the name box nor connects the save button. An
 * heir does that, and FormCreate then gives the buffer its single record for the bound editors to
 * work on.
 */
#include "Add_Basal_Frm.h"

#include "platform/widgets/DataEditors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// FormCreate is not called from here, because the heirs add their fields to MT_Info in their own
// constructors, which run after this one.
TAdd_Basal_Form::TAdd_Basal_Form(QWidget *parent) : TBase_Form(parent)
{
    setObjectName(u"Add_Basal_Form"_s);
    setWindowTitle(u"Add_Basal_Form"_s);
    // Single border that cannot be resized, only the system menu and the close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(447, 174);

    MT_Info = new mv::MemTable(this);
    MT_Info->setObjectName(u"MT_Info"_s);
    DS_Info = MT_Info;
    QueryID = new mv::DataSet(mv::ConnectMain(), this);
    QueryID->setObjectName(u"QueryID"_s);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RzPanel_Main = new QFrame(this);
    RzPanel_Main->setObjectName(u"RzPanel_Main"_s);
    RzPanel_Main->setFrameStyle(QFrame::Box | QFrame::Plain);
    outer->addWidget(RzPanel_Main);

    auto *main = new QVBoxLayout(RzPanel_Main);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    RzPanel_Edit = new QFrame(RzPanel_Main);
    RzPanel_Edit->setObjectName(u"RzPanel_Edit"_s);
    RzPanel_Edit->setMinimumHeight(125);
    main->addWidget(RzPanel_Edit, 1);

    RzLab_Name = new QLabel(u"名称："_s, RzPanel_Edit);
    RzLab_Name->setObjectName(u"RzLab_Name"_s);
    RzLab_Name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzLab_Name->setGeometry(24, 55, 82, 21);
    cxDBTxt_Name = new mv::DBTextEdit(RzPanel_Edit);
    cxDBTxt_Name->setObjectName(u"cxDBTxt_Name"_s);
    cxDBTxt_Name->setGeometry(105, 54, 300, 23);
    RzLab_Name->setBuddy(cxDBTxt_Name);

    RzPanel_Button = new QFrame(RzPanel_Main);
    RzPanel_Button->setObjectName(u"RzPanel_Button"_s);
    RzPanel_Button->setFixedHeight(47);
    main->addWidget(RzPanel_Button);
    // The buttons stand in the middle of the strip, clear of the bottom edge.
    auto *buttons = new QHBoxLayout(RzPanel_Button);
    buttons->setContentsMargins(8, 0, 16, 0);
    buttons->addStretch(1);
    RzBt_Ok = new QPushButton(u"保存"_s, RzPanel_Button);
    RzBt_Ok->setObjectName(u"RzBt_Ok"_s);
    RzBt_Cancel = new QPushButton(u"取消"_s, RzPanel_Button);
    RzBt_Cancel->setObjectName(u"RzBt_Cancel"_s);
    buttons->addWidget(RzBt_Ok);
    buttons->addSpacing(12);
    buttons->addWidget(RzBt_Cancel);
    connect(RzBt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(447, 174);
}

// Closing first drops what an earlier call left, so a repeated call still ends with one record.
// The post ends the insert, so the editors find an existing record.
void TAdd_Basal_Form::FormCreate()
{
    MT_Info->close();
    MT_Info->open();
    MT_Info->append();
    MT_Info->post();
}

void TAdd_Basal_Form::FormShow()
{
    TBase_Form::FormShow();
    // Set after the base handler, so this focus request comes last.
    cxDBTxt_Name->setFocus();
}

/*
 * Edits the reminder period, the WakeDays field of the setting table named by the caller, in a
 * small fixed-size dialog. The editor is bound to the dataset, so typing changes the current
 * record directly, and saving or closing decides whether that record is posted or cancelled. The
 * save button and the close query share SaveWakenConfig, whose false result keeps the dialog open.
 */
#include "Sys_WakenConfig_Frm.h"

#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/db/GeneratedKey.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

using namespace Qt::StringLiterals;

TSys_WakenConfig_Form::TSys_WakenConfig_Form(const QString &formName, const QString &table, QWidget *parent)
    : TBase_Form(parent), table_(table)
{
    setObjectName(formName);
    setWindowTitle(u"提醒配置"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(280, 120);

    DSet_WakenConfig = new mv::DataSet(mv::ConnectMain(), this);
    // mid(2) drops the first two characters of the table name, here "S_".
    DSet_WakenConfig->setObjectName(u"DSet_"_s + table_.mid(2)); // DSet_ZhengShuWakenConfig
    DSet_WakenConfig->setSql(u"select * from "_s + table_);
    DSet_WakenConfig->setUpdateTable(table_, u"ID"_s);

    RzLab_WakeDays = new QLabel(u"提醒周期："_s, this);
    RzLab_WakeDays->setObjectName(u"RzLab_WakeDays"_s);
    RzLab_WakeDays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzLab_WakeDays->setGeometry(20, 24, 80, 24);
    cxDBTxt_WakeDays = new mv::DBTextEdit(this);
    cxDBTxt_WakeDays->setObjectName(u"cxDBTxt_WakeDays"_s);
    cxDBTxt_WakeDays->setGeometry(104, 24, 100, 24);
    // Whole days only, as many as the column holds.
    cxDBTxt_WakeDays->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), cxDBTxt_WakeDays));
    RzLab_WakeDays->setBuddy(cxDBTxt_WakeDays);
    RzLab_Days = new QLabel(u"天"_s, this);
    RzLab_Days->setObjectName(u"RzLab_Days"_s);
    RzLab_Days->setGeometry(210, 24, 30, 24);

    RzBt_Ok = new QPushButton(u"保存"_s, this);
    RzBt_Ok->setObjectName(u"RzBt_Ok"_s);
    // Without autoDefault, pressing Enter in the field does not click a button.
    RzBt_Ok->setAutoDefault(false);
    RzBt_Ok->setGeometry(60, 72, 75, 28);
    RzBt_Cancel = new QPushButton(u"取消"_s, this);
    RzBt_Cancel->setObjectName(u"RzBt_Cancel"_s);
    RzBt_Cancel->setAutoDefault(false);
    RzBt_Cancel->setGeometry(150, 72, 75, 28);
    connect(RzBt_Ok, &QPushButton::clicked, this, [this] { mv::Guarded([&] { RzBt_OkClick(); }); });
    connect(RzBt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    cxDBTxt_WakeDays->bind(DSet_WakenConfig, u"WakeDays"_s);
    FormCreate();
}

void TSys_WakenConfig_Form::FormCreate()
{
    DSet_WakenConfig->open();
    // Without a setting row the period typed becomes the first row.
    if (DSet_WakenConfig->isEmpty())
        DSet_WakenConfig->append();
}

void TSys_WakenConfig_Form::FormShow()
{
    TBase_Form::FormShow();
    cxDBTxt_WakeDays->setFocus();
    cxDBTxt_WakeDays->selectAll();
}

bool TSys_WakenConfig_Form::hasChanges() const
{
    // A row that was appended but never typed into is in edit state yet unmodified, so it does not
    // count as a change.
    return DSet_WakenConfig->isEditing() && DSet_WakenConfig->isModified();
}

bool TSys_WakenConfig_Form::SaveWakenConfig()
{
    // Drops the untouched appended row, so no empty setting is stored, and reports success so that
    // the dialog can close.
    if (!hasChanges()) {
        if (DSet_WakenConfig->isEditing())
            DSet_WakenConfig->cancel();
        return true;
    }
    // Reached when the user has cleared the field; the focus returns to it and nothing is posted.
    if (DSet_WakenConfig->isNull(u"WakeDays"_s)) {
        MsgFieldEmpty(RzLab_WakeDays->text());
        cxDBTxt_WakeDays->setFocus();
        return false;
    }
    try {
        // A new row needs its ID before it is posted, so both steps run inside the key helper's
        // callback. An existing row keeps its ID.
        if (DSet_WakenConfig->state() == mv::DataSet::State::Insert) {
            mv::saveWithGeneratedKey(mv::ConnectMain(), table_, u"ID"_s, [this](int id) {
                DSet_WakenConfig->setValue(u"ID"_s, id);
                DSet_WakenConfig->post();
            });
        } else {
            DSet_WakenConfig->post();
        }
    } catch (const std::exception &e) {
        // The record is not cancelled here, so the user can try again or close the dialog.
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    return true;
}

void TSys_WakenConfig_Form::RzBt_OkClick()
{
    if (SaveWakenConfig())
        accept();
}

bool TSys_WakenConfig_Form::FormCloseQuery()
{
    if (!hasChanges()) {
        if (DSet_WakenConfig->isEditing())
            DSet_WakenConfig->cancel();
        return true;
    }
    // Answering yes closes the dialog only if the save succeeds; answering no discards the edit
    // and closes it.
    if (MsgConfirm(u"数据已更改，是否保存？"_s))
        return SaveWakenConfig();
    DSet_WakenConfig->cancel();
    return true;
}

void ShowWakenConfigDialog(TSys_WakenConfig_Form *form)
{
    // The QPointer turns null if the form is destroyed while the dialog runs, and deleting null
    // does nothing.
    QPointer<TSys_WakenConfig_Form> dialog = form;
    mv::DialogRunner::exec(dialog);
    delete dialog.data(); // a modal run leaves the window to its caller
}

/*
 * Takes a name and an optional number for a new party and adds them as a row to the list of the
 * open picker. The descriptor of the party kind supplies the captions, check queries, key field
 * and table, so the code itself holds no branch per kind. Saving first checks the input in
 * SaveInfo and then writes it in PostInfo, inside a transaction. Success blanks the buffer for the
 * next party, while a failed write leaves it in edit state. That edit state is also what the close
 * query takes as the sign of unsaved input.
 */
#include "Add_Base_Frm.h"

#include "platform/widgets/ErrorReport.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TAdd_Base_Form::TAdd_Base_Form(PartyKind kind, TChoose_Base_Form *picker, QWidget *parent)
    : TBase_Form(parent), desc_(PartyDescriptorOf(kind)), picker_(picker)
{
    setObjectName(desc_.addName);
    setWindowTitle(desc_.addCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(447, 174);
    // The show routine frees the dialog.
    setAttribute(Qt::WA_DeleteOnClose, false);

    MT_Info = new mv::MemTable(this);
    MT_Info->setObjectName(u"MT_Info"_s);
    MT_Info->addField(u"sName"_s, mv::FieldKind::String, 100);
    MT_Info->addField(u"sBianHao"_s, mv::FieldKind::String, 50);
    DS_Info = MT_Info;
    QueryID = new mv::DataSet(this);
    QueryID->setObjectName(u"QueryID"_s);

    buildLayout();

    connect(RzBt_Ok, &QPushButton::clicked, this, &TAdd_Base_Form::RzBt_OkClick);
    connect(RzBt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

TAdd_Base_Form::~TAdd_Base_Form() = default;

void TAdd_Base_Form::buildLayout()
{
    auto label = [this](const QString &name, const QString &text, int top) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(24, top, 82, 22);
        return l;
    };
    auto editor = [this](const QString &name, const QString &field, int top) {
        auto *e = new mv::DBTextEdit(this);
        e->setObjectName(name);
        e->setGeometry(105, top, 300, 22);
        e->bind(MT_Info, field);
        return e;
    };
    RzLab_Name = label(u"RzLab_Name"_s, desc_.nameLabel, 35);
    cxDBTxt_Name = editor(u"cxDBTxt_Name"_s, u"sName"_s, 35);
    RzLab_BianHao = label(u"RzLab_BianHao"_s, desc_.numberLabel, 75);
    cxDBTxt_BianHao = editor(u"cxDBTxt_BianHao"_s, u"sBianHao"_s, 75);

    RzBt_Ok = new QPushButton(u"保存"_s, this);
    RzBt_Ok->setObjectName(u"RzBt_Ok"_s);
    RzBt_Ok->setGeometry(262, 136, 75, 25);
    // With auto-default off on both buttons, QDialog does not press either of them when Enter is
    // hit in an editor.
    RzBt_Ok->setAutoDefault(false);
    RzBt_Cancel = new QPushButton(u"取消"_s, this);
    RzBt_Cancel->setObjectName(u"RzBt_Cancel"_s);
    RzBt_Cancel->setGeometry(350, 136, 75, 25);
    RzBt_Cancel->setAutoDefault(false);
    setTabOrder(cxDBTxt_Name, cxDBTxt_BianHao);
    setTabOrder(cxDBTxt_BianHao, RzBt_Ok);
    setTabOrder(RzBt_Ok, RzBt_Cancel);
}

void TAdd_Base_Form::FormCreate()
{
    resetBuffer();
}

void TAdd_Base_Form::FormShow()
{
    cxDBTxt_Name->setFocus();
}

bool TAdd_Base_Form::FormCloseQuery()
{
    // A buffer that is not being edited closes without a question. After a yes the outcome of the
    // save decides, so a failed check returns false; after a no the input is given up.
    if (MT_Info->isEditing() && MsgConfirm(u"数据已更改，是否保存？"_s))
        return SaveInfo();
    return true;
}

void TAdd_Base_Form::FormClose()
{
    // Freed by the show routine, not by closing.
}

void TAdd_Base_Form::runModal()
{
    mv::DialogRunner::exec(this);
}

void TAdd_Base_Form::resetBuffer()
{
    // The blank record is posted at once, which takes the buffer out of edit state. Without the
    // post, closing an untouched dialog would ask whether to save.
    MT_Info->close();
    MT_Info->open();
    MT_Info->append();
    MT_Info->post();
}

void TAdd_Base_Form::RzBt_OkClick()
{
    SaveInfo();
}

// Reports whether the check query finds at least one row. Both checks share QueryID, so the
// parameters of the previous one are cleared first. The value is bound as a parameter, so quotes
// in a name do not alter the SQL.
bool TAdd_Base_Form::taken(const QStringList &sqlLines, const QString &param, const QString &value)
{
    QueryID->close();
    QueryID->clearParams();
    QueryID->setSql(sqlLines.join(u'\n'));
    QueryID->setParam(param, value);
    QueryID->open();
    return !QueryID->isEmpty();
}

bool TAdd_Base_Form::SaveInfo()
{
    // Surrounding blanks are dropped before the checks, so a name of three spaces counts as empty.
    // PostInfo trims in the same way before storing.
    const QString name = cxDBTxt_Name->text().trimmed();
    const QString number = cxDBTxt_BianHao->text().trimmed();
    try {
        if (name.isEmpty()) {
            MsgFieldEmpty(RzLab_Name->text());
            cxDBTxt_Name->setFocus();
            return false;
        }
        if (taken(desc_.nameCheckSql, u"UnitName"_s, name)) {
            MsgWarning(desc_.nameTakenMessage);
            cxDBTxt_Name->setFocus();
            return false;
        }
        // The number is optional: an empty one skips the check, so several parties may go without
        // a number.
        if (!number.isEmpty() && taken(desc_.numberCheckSql, u"UnitNum"_s, number)) {
            MsgWarning(desc_.numberTakenMessage);
            cxDBTxt_BianHao->setFocus();
            return false;
        }
    } catch (const std::exception &e) {
        mv::ErrorReport::saveFailed(e);
        return false;
    }
    // PostInfo posts the buffer before it writes the list row, so a later failure can find the
    // buffer already out of edit state.
    if (!PostInfo()) {
        // What the user typed stays for another try; closing asks about it again.
        if (!MT_Info->isEditing())
            MT_Info->edit();
        return false;
    }
    resetBuffer();
    cxDBTxt_Name->setFocus();
    return true;
}

bool TAdd_Base_Form::PostInfo()
{
    // picker_ becomes null when the picker is destroyed. The exception thrown below then sends
    // that case through the same error report as a failed write.
    mv::DataSet *list = picker_ ? picker_->DSet_Choose : nullptr;
    QVariant newKey;
    try {
        if (!list)
            throw mv::DbError(mv::DbError::Kind::NotOpen, u"选择窗口未打开"_s);
        // Declared inside the try block, so an exception destroys the transaction before the catch
        // block starts to repair the list.
        mv::Transaction t;
        if (MT_Info->isEditing())
            MT_Info->post();
        list->append();
        // Set only after append has succeeded. If append throws, the key stays invalid and the
        // catch block knows that no row of its own can be in the list.
        newKey = NewGuidString();
        list->setValue(desc_.keyField, newKey);
        list->setValue(u"UnitName"_s, MT_Info->asString(u"sName"_s).trimmed());
        list->setValue(u"UnitNum"_s, MT_Info->asString(u"sBianHao"_s).trimmed());
        list->setValue(u"Sequence"_s, DM_Form->NextFieldValue(u"Sequence"_s, desc_.table));
        list->setValue(u"OwnerType"_s, desc_.ownerType);
        list->setValue(u"InputPeople"_s, CurrentOperator.ZhangHao);
        list->setValue(u"InputDate"_s, QDateTime::currentDateTime());
        list->post();
        t.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction is rolled back; the list must not offer a row that was not stored.
        if (list) {
            // A row still in Insert state was never posted, so cancelling drops it. If post
            // succeeded but commit failed, the row already stands in the list and is discarded,
            // but only when the current row carries the new key, so that another party's row is
            // not removed.
            if (list->state() == mv::DataSet::State::Insert) {
                list->cancel();
            } else if (newKey.isValid() && list->isActive() && list->value(desc_.keyField) == newKey) {
                list->discardRow(list->recNo());
            }
        }
        mv::ErrorReport::saveFailed(e);
        return false;
    }
}

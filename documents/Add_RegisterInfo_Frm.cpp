/*
 * Edits one register record in the memory buffer MT_Info and writes it, with its history, through
 * the datasets of the open register window. A descriptor supplies the table names, fields,
 * editors, SQL and messages, so the same code serves both certificates and standards. OK runs
 * checkInput, then saveAdd or saveModify; these stamp and post the buffer first and copy it to the
 * register's lists afterwards. When a save fails, putListsRight brings lists and buffer back to a
 * state from which the user can try again.
 */
#include "Add_RegisterInfo_Frm.h"

#include "platform/db/GeneratedKey.h"
#include "TaiZhang_BiaoZhunManage_Frm.h"
#include "TaiZhang_Register_Frm.h"
#include "TaiZhang_ZhengShuManage_Frm.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"
#include "reference/Choose_ChengPinInfo_Frm.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The order matters: the buffer gets its fields before buildLayout binds editors to them, and
// FormCreate fills the buffer last. Called from a constructor, FormCreate runs the version of this
// class, not an override in a derived dialog.
TRegisterInfo_Form::TRegisterInfo_Form(const TRegisterDialogDesc &desc, Mode mode, const TNodeData &category,
                                       QWidget *parent)
    : TAdd_Basal_Form(parent), desc_(desc), mode_(mode), category_(category)
{
    setObjectName(mode_ == Mode::Add ? desc_.addName : desc_.modifyName);
    setWindowTitle(mode_ == Mode::Add ? desc_.addCaption : desc_.modifyCaption);
    for (const mv::FieldDef &f : std::as_const(desc_.bufferFields))
        MT_Info->addField(f);
    buildLayout();
    // RzBt_OkClick rethrows SilentAbort after repairing the lists; it ends here without a message,
    // and the dialog stays open.
    connect(RzBt_Ok, &QPushButton::clicked, this, [this] {
        try {
            RzBt_OkClick();
        } catch (const mv::SilentAbort &) {
        }
    });
    FormCreate();
}

void TRegisterInfo_Form::buildLayout()
{
    setFixedSize(775, 273);
    // Works on a copy, because the model row is given a lookup dataset that belongs to this one
    // dialog.
    QList<mv::FieldRow> rows = desc_.editors;
    if (!desc_.modelEditor.isEmpty()) {
        DSet_ChengPinInfo = new mv::DataSet(mv::ConnectMain(), this);
        DSet_ChengPinInfo->setObjectName(u"DSet_ChengPinInfo"_s);
        DSet_ChengPinInfo->setSql(u"select * from view_ChengPinInfo order by ProductName, ProductModel"_s);
        for (mv::FieldRow &row : rows) {
            if (row.name == desc_.modelEditor)
                row.lookup = {DSet_ChengPinInfo, u"ChengPinInfoKeyID"_s, u"ModelAndName"_s};
        }
    }
    // The base's name box gives way to the rows' own editors.
    delete RzLab_Name;
    delete cxDBTxt_Name;
    // Both pointers are looked up again below. They stay null when no row is named cxDBTxt_Name,
    // as with the certificates, whose name comes from the model list.
    RzLab_Name = nullptr;
    cxDBTxt_Name = nullptr;

    // The two columns and the wide memo share a right edge: the second column ends at 392 + 114 +
    // 250 = 756, and the memo, 626 wide, starts at 16 + 114 = 130 and ends at 756 too.
    mv::FieldLayoutStyle style;
    style.columnLeft = {16, 392};
    style.top = 18;
    style.rowPitch = 34;
    style.labelWidth = 110;
    style.editorOffset = 114;
    style.editorWidth = 250;
    style.colourFocus = false;
    Fields = new mv::FieldLayout(this, MT_Info, style);
    Fields->addRows(RzPanel_Edit, rows);

    cxDBTxt_Name = Fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_Name"_s);
    RzLab_Name = cxDBTxt_Name ? Fields->label(u"cxDBTxt_Name"_s) : nullptr;
    DBDate_FaZhengRiQi = Fields->editorAs<mv::DBDateEdit>(u"DBDate_FaZhengRiQi"_s);
    // The number editor is found by its field, since its widget name differs between the
    // registers. numberText casts it to DBTextEdit without a check, so the row of numberField has
    // to be a text editor.
    for (const mv::FieldRow &row : std::as_const(rows)) {
        if (row.field == desc_.numberField)
            NumberEditor = Fields->editor(row.name);
    }
    if (!desc_.modelEditor.isEmpty()) {
        DBLCB_ChengPinInfo = Fields->editorAs<mv::DBLookupComboBox>(desc_.modelEditor);
        SpBt_ChooseChengPinInfo = Fields->button(u"SpBt_ChooseChengPinInfo"_s);
        // The activated signal reports a choice made by the user, not a change of index made in
        // code, which is why SpBt_ChooseChengPinInfoClick writes the buffer itself.
        connect(DBLCB_ChengPinInfo, &QComboBox::activated, this, [this] { DBLCB_ChengPinInfoClick(); });
        connect(SpBt_ChooseChengPinInfo, &QToolButton::clicked, this,
                [this] { mv::Guarded([this] { SpBt_ChooseChengPinInfoClick(); }); });
    }
}

// In modify mode this takes a snapshot of the register's current row. OldNumber and OldName let
// checkInput tell a changed value from an untouched one, and the row is copied into the buffer, so
// typing does not touch the register's list before the save.
void TRegisterInfo_Form::FormCreate()
{
    TAdd_Basal_Form::FormCreate();
    if (DSet_ChengPinInfo) {
        DSet_ChengPinInfo->close();
        DSet_ChengPinInfo->open();
    }
    if (mode_ == Mode::Modify) {
        TTaiZhang_Register_Form *reg = desc_.openRegister();
        OldNumber = reg->DSet_Info->asString(desc_.numberField);
        OldName = reg->DSet_Info->asString(desc_.nameField);
        MT_Info->edit();
        DM_Form->CopyFieldValues(*reg->DSet_Info, *MT_Info);
        MT_Info->post();
    }
}

void TRegisterInfo_Form::FormShow()
{
    TBase_Form::FormShow();
    if (mode_ == Mode::Add) {
        InitInput();
    } else {
        nameEditor()->setFocus();
    }
}

void TRegisterInfo_Form::runModal()
{
    mv::DialogRunner::exec(this);
}

// The model list takes precedence wherever it exists; nameText follows the same rule, so the focus
// goes to the editor whose text was checked.
QWidget *TRegisterInfo_Form::nameEditor() const
{
    return DBLCB_ChengPinInfo ? static_cast<QWidget *>(DBLCB_ChengPinInfo) : static_cast<QWidget *>(cxDBTxt_Name);
}

QString TRegisterInfo_Form::nameText() const
{
    return DBLCB_ChengPinInfo ? DBLCB_ChengPinInfo->keyName() : cxDBTxt_Name->text();
}

QString TRegisterInfo_Form::numberText() const
{
    return static_cast<mv::DBTextEdit *>(NumberEditor)->text();
}

void TRegisterInfo_Form::InitInput()
{
    nameEditor()->setFocus();
    MT_Info->edit();
    MT_Info->post();
}

// A model choice fills two fields: the key and, as plain text, the name. The uniqueness check and
// the stored record use that name.
void TRegisterInfo_Form::DBLCB_ChengPinInfoClick()
{
    MT_Info->edit();
    if (MT_Info->value(u"ChengPinInfoKeyID"_s) != DBLCB_ChengPinInfo->keyValue())
        MT_Info->setValue(u"ChengPinInfoKeyID"_s, DBLCB_ChengPinInfo->keyValue());
    MT_Info->setValue(desc_.nameField, DBLCB_ChengPinInfo->keyName());
}

void TRegisterInfo_Form::SpBt_ChooseChengPinInfoClick()
{
    const QString chosen = ChooseChengPinInfo(false);
    if (chosen.isEmpty())
        return;
    const QStringList keys = SplitString(chosen, u',');
    if (keys.isEmpty())
        return;
    MT_Info->edit();
    // The chooser returns keys joined by commas and just the first is used: "12,15" selects 12.
    MT_Info->setValue(u"ChengPinInfoKeyID"_s, keys.first());
    DBLCB_ChengPinInfo->setKeyValue(keys.first());
    // The list must already stand on the new key, because its current text is what gets stored as
    // the name.
    MT_Info->setValue(desc_.nameField, DBLCB_ChengPinInfo->currentText());
    DBLCB_ChengPinInfo->setFocus();
}

// Tells whether the query finds a row. The parameter is named after the field, so each check
// statement in a descriptor must use its own field name as the placeholder. QueryID is shared by
// both checks, hence the cleared parameters and the closing on either side.
bool TRegisterInfo_Form::taken(const QString &sql, const QString &field, const QString &value)
{
    QueryID->close();
    QueryID->clearParams();
    QueryID->setSql(sql);
    QueryID->setParam(field, value);
    QueryID->open();
    const bool found = !QueryID->isEmpty();
    QueryID->close();
    return found;
}

// Stops at the first failing rule, shows its message and puts the focus on the editor concerned.
// Typing is finished first, so that the checks see what the user last entered.
bool TRegisterInfo_Form::checkInput()
{
    if (!mv::finishTyping(this))
        return false;
    const QString name = nameText().trimmed();
    const QString number = numberText().trimmed();
    const bool modify = mode_ == Mode::Modify;
    // The model list is checked by the key it holds: a name that names no model holds none.
    if (name.isEmpty() || (DBLCB_ChengPinInfo && DBLCB_ChengPinInfo->keyValue().isNull())) {
        MsgWarning(desc_.nameEmptyMessage);
        nameEditor()->setFocus();
        return false;
    }
    // An unchanged name is not looked up in modify mode, since the query would find the very
    // record being edited. The statements do not filter by category, so names and numbers have to
    // be unique in the whole table.
    if ((!modify || name != OldName) && taken(desc_.nameCheckSql, desc_.nameField, name)) {
        MsgWarning(desc_.nameTakenMessage);
        nameEditor()->setFocus();
        return false;
    }
    if (number.isEmpty()) {
        MsgWarning(desc_.numberEmptyMessage);
        NumberEditor->setFocus();
        return false;
    }
    if ((!modify || number != OldNumber) && taken(desc_.numberCheckSql, desc_.numberField, number)) {
        MsgWarning(desc_.numberTakenMessage);
        NumberEditor->setFocus();
        return false;
    }
    return true;
}

void TRegisterInfo_Form::RzBt_OkClick()
{
    if (!checkInput())
        return;
    // The question comes before the transaction, so that none stays open while the user thinks.
    const bool renewal = mode_ == Mode::Modify && MsgConfirm(desc_.renewalQuestion);
    try {
        if (mode_ == Mode::Add)
            saveAdd();
        else
            saveModify(renewal);
    } catch (const mv::SilentAbort &) {
        // Caught ahead of the general handler so that the lists are repaired but no save message
        // appears.
        putListsRight();
        throw;
    } catch (const std::exception &) {
        // Unwinding has already destroyed the transaction object of saveModify when this runs, so
        // the refresh happens outside it. The buffer keeps the user's input for another try.
        putListsRight();
        MsgWarning(u"保存出错！"_s);
        return;
    }
    if (mode_ == Mode::Modify) {
        accept();
        return;
    }
    // After a successful add the saved record is replaced by a blank one, so that the next save
    // starts without its values or key.
    MT_Info->emptyTable();
    MT_Info->append();
    MT_Info->post();
    InitInput();
    nameEditor()->setFocus();
}

// Drops pending edits in both lists before rereading them, because a failed save may leave a row
// half entered or show one that the database did not keep.
void TRegisterInfo_Form::putListsRight()
{
    TTaiZhang_Register_Form *reg = desc_.openRegister();
    reg->DSet_JiLu->cancel();
    reg->DSet_Info->cancel();
    reg->DSet_Info->refresh();
    reg->DSet_JiLu->refresh();
    // A failure between stampBuffer and the buffer's own post leaves it in edit state; posting
    // ends that state and keeps the input.
    if (MT_Info->isEditing())
        MT_Info->post();
}

namespace {

// The history row takes every field but its own key from the buffer.
void fillHistory(mv::DataSet &history, const mv::MemTable &buffer)
{
    // Starts at 1 because column 0 is taken to be the history key, which appendHistory sets
    // itself. Columns are matched by name, and those the buffer lacks are left alone.
    for (int i = 1; i < history.fieldCount(); ++i) {
        const QString name = history.field(i).name;
        if (buffer.hasField(name))
            history.setValue(i, buffer.value(name));
    }
}

} // namespace

// Adds a history row under a generated key. The callback may run more than once, so each run
// builds the row afresh from the buffer, which must therefore hold the final values, the record's
// key included, before this is called.
void TRegisterInfo_Form::appendHistory()
{
    mv::DataSet &history = *desc_.openRegister()->DSet_JiLu;
    mv::saveWithGeneratedKey(mv::ConnectMain(), desc_.historyTable, desc_.historyKeyField, [&](int id) {
        history.cancel(); // a row of an attempt that clashed
        history.append();
        fillHistory(history, *MT_Info);
        history.setValue(desc_.historyKeyField, id);
        history.post();
    });
}

// Copies every buffer field that the target also has, key included, so the caller must have put
// the target into append or edit state and must post it afterwards.
void TRegisterInfo_Form::copyBufferTo(mv::DataSet &target)
{
    for (int i = 0; i < MT_Info->fieldCount(); ++i) {
        const QString name = MT_Info->field(i).name;
        if (target.hasField(name))
            target.setValue(name, MT_Info->value(name));
    }
}

// Leaves the buffer in edit state so that the callers can set further fields before posting.
// Operator and time are overwritten on a modification too, not just on an add.
void TRegisterInfo_Form::stampBuffer()
{
    if (!MT_Info->isEditing())
        MT_Info->edit();
    MT_Info->setValue(u"Operator"_s, CurrentOperator.ZhangHao);
    MT_Info->setValue(u"AddTime"_s, QDateTime::currentDateTime());
    // The name and the number are stored as the checks saw them.
    for (const QString &f : {desc_.nameField, desc_.numberField}) {
        // A null stays null instead of turning into an empty string; " AB-1 " is stored as "AB-1".
        if (!MT_Info->isNull(f))
            MT_Info->setValue(f, MT_Info->asString(f).trimmed());
    }
}

void TRegisterInfo_Form::saveAdd()
{
    TTaiZhang_Register_Form *reg = desc_.openRegister();
    // Lives outside the callback to survive from one attempt to the next: the first run finds it
    // false, and a repeated run first clears away what the clashed attempt left in the lists.
    bool again = false;
    mv::saveWithGeneratedKey(mv::ConnectMain(), desc_.infoTable, desc_.keyField, [&](int id) {
        if (again)
            putListsRight();
        again = true;
        stampBuffer();
        // Key and category go into the buffer first, because both the register row and the history
        // row are filled from it.
        MT_Info->setValue(desc_.keyField, id);
        MT_Info->setValue(u"CatalogID"_s, category_.ID);
        MT_Info->post();
        reg->DSet_Info->append();
        copyBufferTo(*reg->DSet_Info);
        reg->DSet_Info->post();
        appendHistory();
    });
}

void TRegisterInfo_Form::saveModify(bool renewal)
{
    TTaiZhang_Register_Form *reg = desc_.openRegister();
    // Commit is the last statement, so an exception from any step before it leaves the function
    // without committing.
    mv::Transaction transaction(mv::ConnectMain(), windowTitle());
    stampBuffer();
    // An emptied date editor is written as null explicitly; this has to happen while stampBuffer's
    // edit state lasts, before the post.
    if (DBDate_FaZhengRiQi && DBDate_FaZhengRiQi->isEmpty())
        MT_Info->setValue(u"FaZhengRiQi"_s, QVariant());
    MT_Info->post();
    mv::DataSet &info = *reg->DSet_Info;
    info.edit();
    copyBufferTo(info);
    info.post();
    mv::DataSet &history = *reg->DSet_JiLu;
    // A renewal adds a history row and keeps the earlier ones. Any other change overwrites the row
    // on which the register's history list stands, and with no open or an empty list no history is
    // written.
    if (renewal) {
        appendHistory();
    } else if (history.isActive() && !history.isEmpty()) {
        history.edit();
        fillHistory(history, *MT_Info);
        history.post();
    }
    transaction.commit();
}

// ---------------------------------------------------------------- the two kinds of record

const TRegisterDialogDesc &ZhengShuDialogDesc()
{
    using E = mv::EditorKind;
    // Built once, on the first call, and shared from then on; each dialog takes its own copy in
    // desc_.
    static const TRegisterDialogDesc d = [] {
        TRegisterDialogDesc s;
        s.addName = u"Add_ZhengShuInfo_Form"_s;
        s.addCaption = u"新增证书信息"_s;
        s.modifyName = u"Modify_ZhengShuInfo_Form"_s;
        s.modifyCaption = u"修改证书信息"_s;
        s.bufferFields = ZhengShuInfoFields();
        s.editors = {
            {.name = u"DBLCB_ChengPinInfo"_s, .field = u"ChengPinInfoKeyID"_s, .label = u"型号名称："_s,
             .kind = E::Lookup, .required = true, .labelName = u"RzLab_ChengPinInfo"_s,
             .buttonName = u"SpBt_ChooseChengPinInfo"_s, .buttonHint = u"选择型号名称"_s},
            {.name = u"cxDBTxt_ZhengShuBianHao"_s, .field = u"ZhengShuBianHao"_s, .label = u"证书/报告编号："_s,
             .required = true, .column = 1, .labelName = u"RzLab_ZhengShuBianHao"_s},
            {.name = u"DBDate_FaZhengRiQi"_s, .field = u"FaZhengRiQi"_s, .label = u"发证日期："_s, .kind = E::Date,
             .row = 1, .labelName = u"RzLab_FaZhengRiQi"_s},
            {.name = u"cxDBTxt_FaZhengDanWei"_s, .field = u"FaZhengDanWei"_s, .label = u"发证单位："_s, .column = 1,
             .row = 1, .labelName = u"RzLab_FaZhengDanWei"_s},
            {.name = u"DBDate_YouXiaoRiQi"_s, .field = u"YouXiaoRiQi"_s, .label = u"有效日期："_s, .kind = E::Date,
             .row = 2, .labelName = u"RzLab_YouXiaoRiQi"_s},
            {.name = u"DBDate_HuanZhengRiQi"_s, .field = u"HuanZhengRiQi"_s, .label = u"换证日期："_s, .kind = E::Date,
             .column = 1, .row = 2, .labelName = u"RzLab_HuanZhengRiQi"_s},
            {.name = u"cxDBMemo_Remark"_s, .field = u"BeiZhu"_s, .label = u"备　　注："_s, .kind = E::Memo,
             .width = 626, .row = 3, .height = 54, .maxLength = 100, .labelName = u"RzLab_Remark"_s},
        };
        // Must match the name of an editor row above. Setting it makes buildLayout create the
        // model dataset and its list, and makes that list the source of ZhengShuName, which has no
        // editor of its own.
        s.modelEditor = u"DBLCB_ChengPinInfo"_s;
        s.infoTable = u"D_ZhengShuInfo"_s;
        s.keyField = u"ZhengShuID"_s;
        s.historyTable = u"C_ZhengShu_JiLu"_s;
        s.historyKeyField = u"ZhengShuJiLuID"_s;
        s.nameField = u"ZhengShuName"_s;
        s.numberField = u"ZhengShuBianHao"_s;
        s.nameEmptyMessage = u"请选择型号名称！"_s;
        s.nameCheckSql = u"select * from D_ZhengShuInfo where (ZhengShuName = :ZhengShuName)"_s;
        s.nameTakenMessage = u"已有相同型号名称，请重新选择！"_s;
        s.numberEmptyMessage = u"请输入证书/报告编号！"_s;
        s.numberCheckSql = u"select * from D_ZhengShuInfo where (ZhengShuBianHao = :ZhengShuBianHao)"_s;
        s.numberTakenMessage = u"已有相同证书/报告编号，请重新输入！"_s;
        s.renewalQuestion = u"是新鉴定回来的证书吗？"_s;
        // The form pointer is read at each call, not when the descriptor is built, so the dialogs
        // reach the register that is open at that time.
        s.openRegister = [] { return static_cast<TTaiZhang_Register_Form *>(TaiZhang_ZhengShuManage_Form); };
        return s;
    }();
    return d;
}

const TRegisterDialogDesc &BiaoZhunDialogDesc()
{
    using E = mv::EditorKind;
    static const TRegisterDialogDesc d = [] {
        TRegisterDialogDesc s;
        s.addName = u"Add_BiaoZhunInfo_Form"_s;
        s.addCaption = u"新增标准信息"_s;
        s.modifyName = u"Modify_BiaoZhunInfo_Form"_s;
        s.modifyCaption = u"修改标准信息"_s;
        s.bufferFields = BiaoZhunInfoFields();
        // The first row is named cxDBTxt_Name, the name buildLayout looks for when it restores the
        // base's name box. As modelEditor stays empty, the name is free text here and the model
        // members stay null.
        s.editors = {
            {.name = u"cxDBTxt_Name"_s, .field = u"BiaoZhunName"_s, .label = u"标准名称："_s, .labelName = u"RzLab_Name"_s},
            {.name = u"cxDBTxt_BiaoZhunBianHao"_s, .field = u"BiaoZhunBianHao"_s, .label = u"标 准 号："_s,
             .column = 1, .labelName = u"RzLab_BiaoZhunBianHao"_s},
            {.name = u"cxDBTxt_BeiAnHao"_s, .field = u"BeiAnHao"_s, .label = u"备 案 号："_s, .row = 1,
             .labelName = u"RzLab_BeiAnHao"_s},
            {.name = u"cxDBTxt_FaZhengDanWei"_s, .field = u"FaZhengDanWei"_s, .label = u"备案单位："_s, .column = 1,
             .row = 1, .labelName = u"RzLab_FaZhengDanWei"_s},
            {.name = u"DBDate_FaZhengRiQi"_s, .field = u"FaZhengRiQi"_s, .label = u"备案日期："_s, .kind = E::Date,
             .row = 2, .labelName = u"RzLab_FaZhengRiQi"_s},
            {.name = u"DBDate_YouXiaoRiQi"_s, .field = u"YouXiaoRiQi"_s, .label = u"有效日期："_s, .kind = E::Date,
             .column = 1, .row = 2, .labelName = u"RzLab_YouXiaoRiQi"_s},
            {.name = u"cxDBMemo_Remark"_s, .field = u"BeiZhu"_s, .label = u"备　　注："_s, .kind = E::Memo,
             .width = 626, .row = 3, .height = 54, .maxLength = 100, .labelName = u"RzLab_Remark"_s},
        };
        s.infoTable = u"D_BiaoZhunInfo"_s;
        s.keyField = u"BiaoZhunID"_s;
        s.historyTable = u"C_BiaoZhun_JiLu"_s;
        s.historyKeyField = u"BiaoZhunJiLuID"_s;
        s.nameField = u"BiaoZhunName"_s;
        s.numberField = u"BiaoZhunBianHao"_s;
        s.nameEmptyMessage = u"请输入标准名称！"_s;
        // The placeholder repeats nameField, as taken() requires; the number statement below does
        // the same with numberField.
        s.nameCheckSql = u"select * from D_BiaoZhunInfo where (BiaoZhunName = :BiaoZhunName)"_s;
        s.nameTakenMessage = u"已有相同标准名称，请重新输入！"_s;
        s.numberEmptyMessage = u"请输入标准号！"_s;
        s.numberCheckSql = u"select * from D_BiaoZhunInfo where (BiaoZhunBianHao = :BiaoZhunBianHao)"_s;
        s.numberTakenMessage = u"已有相同标准号，请重新输入！"_s;
        s.renewalQuestion = u"是新备案回来的标准吗？"_s;
        s.openRegister = [] { return static_cast<TTaiZhang_Register_Form *>(TaiZhang_BiaoZhunManage_Form); };
        return s;
    }();
    return d;
}

#include "Add_RegisterInfo_Frm.h"

#include "GeneratedKeys.h"
#include "TaiZhang_BiaoZhunManage_Frm.h"
#include "TaiZhang_Register_Frm.h"
#include "TaiZhang_ZhengShuManage_Frm.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "reference/Add_ProductInfo_Frm.h"
#include "reference/Choose_ChengPinInfo_Frm.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

TRegisterInfo_Form::TRegisterInfo_Form(const TRegisterDialogDesc &desc, Mode mode, const TNodeData &category,
                                       QWidget *parent)
    : TAdd_Basal_Form(parent), desc_(desc), mode_(mode), category_(category)
{
    setObjectName(mode_ == Mode::Add ? desc_.addName : desc_.modifyName);
    setWindowTitle(mode_ == Mode::Add ? desc_.addCaption : desc_.modifyCaption);
    for (const mv::FieldDef &f : std::as_const(desc_.bufferFields))
        MT_Info->addField(f);
    buildLayout();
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
    auto *grid = new QGridLayout(RzPanel_Edit);
    grid->setContentsMargins(16, 16, 24, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);
    // The base's name box serves where the name is free text; the certificates choose a model.
    RzLab_Name->hide();
    cxDBTxt_Name->hide();

    QWidget *previous = nullptr;
    for (const TRegisterDialogField &f : std::as_const(desc_.editors)) {
        auto *label = new QLabel(f.labelText, RzPanel_Edit);
        label->setObjectName(f.labelName);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *editor = nullptr;
        QWidget *cell = nullptr;
        switch (f.kind) {
        case TRegisterDialogField::Kind::Text:
            if (f.editorName == u"cxDBTxt_Name") {
                RzLab_Name->deleteLater();
                RzLab_Name = label;
                cxDBTxt_Name->show();
                cxDBTxt_Name->setParent(RzPanel_Edit);
                editor = cxDBTxt_Name;
            } else {
                editor = new mv::DBTextEdit(RzPanel_Edit);
            }
            static_cast<mv::DBTextEdit *>(editor)->bind(MT_Info, f.field);
            break;
        case TRegisterDialogField::Kind::Date: {
            auto *date = new mv::DBDateEdit(RzPanel_Edit);
            date->bind(MT_Info, f.field);
            if (f.field == u"FaZhengRiQi")
                DBDate_FaZhengRiQi = date;
            editor = date;
            break;
        }
        case TRegisterDialogField::Kind::Model: {
            DSet_ChengPinInfo = new mv::DataSet(mv::ConnectMain(), this);
            DSet_ChengPinInfo->setObjectName(u"DSet_ChengPinInfo"_s);
            DSet_ChengPinInfo->setSql(u"select * from view_ChengPinInfo order by ProductName, ProductModel"_s);
            DBLCB_ChengPinInfo = new mv::DBLookupComboBox(RzPanel_Edit);
            DBLCB_ChengPinInfo->setMaxVisibleItems(15);
            DBLCB_ChengPinInfo->setLookup(DSet_ChengPinInfo, u"ChengPinInfoKeyID"_s, u"ModelAndName"_s);
            DBLCB_ChengPinInfo->bind(MT_Info, f.field);
            connect(DBLCB_ChengPinInfo, &QComboBox::activated, this, [this] { DBLCB_ChengPinInfoClick(); });
            SpBt_ChooseChengPinInfo = new QToolButton(RzPanel_Edit);
            SpBt_ChooseChengPinInfo->setObjectName(u"SpBt_ChooseChengPinInfo"_s);
            SpBt_ChooseChengPinInfo->setText(u"…"_s);
            SpBt_ChooseChengPinInfo->setToolTip(u"选择型号名称"_s);
            SpBt_ChooseChengPinInfo->setAccessibleName(u"选择型号名称"_s);
            connect(SpBt_ChooseChengPinInfo, &QToolButton::clicked, this, [this] {
                try {
                    SpBt_ChooseChengPinInfoClick();
                } catch (const std::exception &e) {
                    const auto *db = dynamic_cast<const mv::DbError *>(&e);
                    if (db)
                        MsgError(db->text());
                }
            });
            cell = new QWidget(RzPanel_Edit);
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(DBLCB_ChengPinInfo, 1);
            row->addWidget(SpBt_ChooseChengPinInfo);
            editor = DBLCB_ChengPinInfo;
            break;
        }
        case TRegisterDialogField::Kind::Memo: {
            auto *memo = new mv::DBMemo(RzPanel_Edit);
            memo->setMaxLength(100);
            memo->bind(MT_Info, f.field);
            editor = memo;
            break;
        }
        }
        editor->setObjectName(f.editorName);
        label->setBuddy(editor);
        if (f.field == desc_.numberField)
            NumberEditor = editor;
        if (!cell)
            cell = editor;
        if (f.kind == TRegisterDialogField::Kind::Memo) {
            grid->addWidget(label, f.row, 0, Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(cell, f.row, 1, 1, 3);
            grid->setRowStretch(f.row, 1);
        } else {
            cell->setFixedWidth(250);
            grid->addWidget(label, f.row, f.column * 2);
            grid->addWidget(cell, f.row, f.column * 2 + 1);
        }
        if (previous)
            setTabOrder(previous, editor);
        previous = editor;
        if (editor == DBLCB_ChengPinInfo) {
            setTabOrder(DBLCB_ChengPinInfo, SpBt_ChooseChengPinInfo);
            previous = SpBt_ChooseChengPinInfo;
        }
    }
    grid->setColumnMinimumWidth(0, 110);
    grid->setColumnMinimumWidth(2, 110);
}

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

QWidget *TRegisterInfo_Form::nameEditor() const
{
    return DBLCB_ChengPinInfo ? static_cast<QWidget *>(DBLCB_ChengPinInfo) : static_cast<QWidget *>(cxDBTxt_Name);
}

QString TRegisterInfo_Form::nameText() const
{
    return DBLCB_ChengPinInfo ? DBLCB_ChengPinInfo->currentText() : cxDBTxt_Name->text();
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

void TRegisterInfo_Form::DBLCB_ChengPinInfoClick()
{
    MT_Info->edit();
    if (MT_Info->value(u"ChengPinInfoKeyID"_s) != DBLCB_ChengPinInfo->keyValue())
        MT_Info->setValue(u"ChengPinInfoKeyID"_s, DBLCB_ChengPinInfo->keyValue());
    MT_Info->setValue(desc_.nameField, DBLCB_ChengPinInfo->currentText());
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
    MT_Info->setValue(u"ChengPinInfoKeyID"_s, keys.first());
    DBLCB_ChengPinInfo->setKeyValue(keys.first());
    MT_Info->setValue(desc_.nameField, DBLCB_ChengPinInfo->currentText());
    DBLCB_ChengPinInfo->setFocus();
}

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

bool TRegisterInfo_Form::checkInput()
{
    const QString name = nameText().trimmed();
    const QString number = numberText().trimmed();
    const bool modify = mode_ == Mode::Modify;
    if (name.isEmpty()) {
        MsgWarning(desc_.nameEmptyMessage);
        nameEditor()->setFocus();
        return false;
    }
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
        throw;
    } catch (const std::exception &) {
        MsgWarning(u"保存出错！"_s);
        return;
    }
    if (mode_ == Mode::Modify) {
        accept();
        return;
    }
    MT_Info->emptyTable();
    MT_Info->append();
    MT_Info->post();
    InitInput();
    nameEditor()->setFocus();
}

void TRegisterInfo_Form::putListsRight()
{
    TTaiZhang_Register_Form *reg = desc_.openRegister();
    reg->DSet_JiLu->cancel();
    reg->DSet_Info->cancel();
    reg->DSet_Info->refresh();
    reg->DSet_JiLu->refresh();
    if (MT_Info->isEditing())
        MT_Info->post();
}

// The history row takes every field but its own key from the buffer.
static void fillHistory(mv::DataSet &history, const mv::MemTable &buffer)
{
    for (int i = 1; i < history.fieldCount(); ++i) {
        const QString name = history.field(i).name;
        if (buffer.hasField(name))
            history.setValue(i, buffer.value(name));
    }
}

void TRegisterInfo_Form::saveAdd()
{
    TTaiZhang_Register_Form *reg = desc_.openRegister();
    SaveWithGeneratedKeys(
        mv::ConnectMain(),
        [&](TGeneratedKeys &keys) {
            if (!MT_Info->isEditing())
                MT_Info->edit();
            MT_Info->setValue(desc_.keyField, keys.next(desc_.keyField, desc_.infoTable));
            MT_Info->setValue(u"CatalogID"_s, category_.ID);
            MT_Info->setValue(u"Operator"_s, CurrentOperator.ZhangHao);
            MT_Info->setValue(u"AddTime"_s, QDateTime::currentDateTime());
            MT_Info->post();

            reg->DSet_Info->append();
            for (int i = 0; i < MT_Info->fieldCount(); ++i) {
                const QString name = MT_Info->field(i).name;
                if (reg->DSet_Info->hasField(name))
                    reg->DSet_Info->setValue(name, MT_Info->value(name));
            }
            reg->DSet_Info->post();

            mv::DataSet &history = *reg->DSet_JiLu;
            history.append();
            fillHistory(history, *MT_Info);
            history.setValue(desc_.historyKeyField, keys.next(desc_.historyKeyField, desc_.historyTable));
            history.post();
        },
        [this] { putListsRight(); });
}

void TRegisterInfo_Form::saveModify(bool renewal)
{
    TTaiZhang_Register_Form *reg = desc_.openRegister();
    SaveWithGeneratedKeys(
        mv::ConnectMain(),
        [&](TGeneratedKeys &keys) {
            if (!MT_Info->isEditing())
                MT_Info->edit();
            if (DBDate_FaZhengRiQi && DBDate_FaZhengRiQi->isEmpty())
                MT_Info->setValue(u"FaZhengRiQi"_s, QVariant());
            MT_Info->setValue(u"Operator"_s, CurrentOperator.ZhangHao);
            MT_Info->setValue(u"AddTime"_s, QDateTime::currentDateTime());
            MT_Info->post();

            mv::DataSet &info = *reg->DSet_Info;
            info.edit();
            for (int i = 0; i < MT_Info->fieldCount(); ++i) {
                const QString name = MT_Info->field(i).name;
                if (info.hasField(name))
                    info.setValue(name, MT_Info->value(name));
            }
            info.post();

            mv::DataSet &history = *reg->DSet_JiLu;
            if (renewal) {
                history.append();
                fillHistory(history, *MT_Info);
                history.setValue(desc_.historyKeyField, keys.next(desc_.historyKeyField, desc_.historyTable));
                history.post();
            } else if (history.isActive() && !history.isEmpty()) {
                history.edit();
                fillHistory(history, *MT_Info);
                history.post();
            }
        },
        [this] { putListsRight(); });
}

// ---------------------------------------------------------------- the two kinds of record

const TRegisterDialogDesc &ZhengShuDialogDesc()
{
    using E = TRegisterDialogField::Kind;
    static const TRegisterDialogDesc d = [] {
        TRegisterDialogDesc s;
        s.addName = u"Add_ZhengShuInfo_Form"_s;
        s.addCaption = u"新增证书信息"_s;
        s.modifyName = u"Modify_ZhengShuInfo_Form"_s;
        s.modifyCaption = u"修改证书信息"_s;
        s.bufferFields = ZhengShuInfoFields();
        s.editors = {
            {E::Model, u"ChengPinInfoKeyID"_s, u"RzLab_ChengPinInfo"_s, u"型号名称："_s, u"DBLCB_ChengPinInfo"_s, 0, 0},
            {E::Text, u"ZhengShuBianHao"_s, u"RzLab_ZhengShuBianHao"_s, u"证书/报告编号："_s,
             u"cxDBTxt_ZhengShuBianHao"_s, 0, 1},
            {E::Date, u"FaZhengRiQi"_s, u"RzLab_FaZhengRiQi"_s, u"发证日期："_s, u"DBDate_FaZhengRiQi"_s, 1, 0},
            {E::Text, u"FaZhengDanWei"_s, u"RzLab_FaZhengDanWei"_s, u"发证单位："_s, u"cxDBTxt_FaZhengDanWei"_s, 1, 1},
            {E::Date, u"YouXiaoRiQi"_s, u"RzLab_YouXiaoRiQi"_s, u"有效日期："_s, u"DBDate_YouXiaoRiQi"_s, 2, 0},
            {E::Date, u"HuanZhengRiQi"_s, u"RzLab_HuanZhengRiQi"_s, u"换证日期："_s, u"DBDate_HuanZhengRiQi"_s, 2, 1},
            {E::Memo, u"BeiZhu"_s, u"RzLab_Remark"_s, u"备　　注："_s, u"cxDBMemo_Remark"_s, 3, 0},
        };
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
        s.openRegister = [] { return static_cast<TTaiZhang_Register_Form *>(TaiZhang_ZhengShuManage_Form); };
        return s;
    }();
    return d;
}

const TRegisterDialogDesc &BiaoZhunDialogDesc()
{
    using E = TRegisterDialogField::Kind;
    static const TRegisterDialogDesc d = [] {
        TRegisterDialogDesc s;
        s.addName = u"Add_BiaoZhunInfo_Form"_s;
        s.addCaption = u"新增标准信息"_s;
        s.modifyName = u"Modify_BiaoZhunInfo_Form"_s;
        s.modifyCaption = u"修改标准信息"_s;
        s.bufferFields = BiaoZhunInfoFields();
        s.editors = {
            {E::Text, u"BiaoZhunName"_s, u"RzLab_Name"_s, u"标准名称："_s, u"cxDBTxt_Name"_s, 0, 0},
            {E::Text, u"BiaoZhunBianHao"_s, u"RzLab_BiaoZhunBianHao"_s, u"标 准 号："_s, u"cxDBTxt_BiaoZhunBianHao"_s,
             0, 1},
            {E::Text, u"BeiAnHao"_s, u"RzLab_BeiAnHao"_s, u"备 案 号："_s, u"cxDBTxt_BeiAnHao"_s, 1, 0},
            {E::Text, u"FaZhengDanWei"_s, u"RzLab_FaZhengDanWei"_s, u"备案单位："_s, u"cxDBTxt_FaZhengDanWei"_s, 1, 1},
            {E::Date, u"FaZhengRiQi"_s, u"RzLab_FaZhengRiQi"_s, u"备案日期："_s, u"DBDate_FaZhengRiQi"_s, 2, 0},
            {E::Date, u"YouXiaoRiQi"_s, u"RzLab_YouXiaoRiQi"_s, u"有效日期："_s, u"DBDate_YouXiaoRiQi"_s, 2, 1},
            {E::Memo, u"BeiZhu"_s, u"RzLab_Remark"_s, u"备　　注："_s, u"cxDBMemo_Remark"_s, 3, 0},
        };
        s.infoTable = u"D_BiaoZhunInfo"_s;
        s.keyField = u"BiaoZhunID"_s;
        s.historyTable = u"C_BiaoZhun_JiLu"_s;
        s.historyKeyField = u"BiaoZhunJiLuID"_s;
        s.nameField = u"BiaoZhunName"_s;
        s.numberField = u"BiaoZhunBianHao"_s;
        s.nameEmptyMessage = u"请输入标准名称！"_s;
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

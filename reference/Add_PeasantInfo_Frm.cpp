#include "Add_PeasantInfo_Frm.h"

#include "Add_ProductInfo_Frm.h"
#include "JiChu_PeasantInfo_Frm.h"
#include "platform/widgets/ErrorReport.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DialogRunner.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kNameExists = u"select * from sal_tCustomer where (UnitName = :UnitName)"_s;
const QString kIDNumberExists = u"select * from sal_tCustomer where (IDNumber = :IDNumber)"_s;
// A failed save is a warning and leaves the log alone.
const mv::FailureStyle kSaveFailure{false, QMessageBox::Warning};

} // namespace

TAdd_PeasantInfo_Form::TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent)
    : TAdd_PeasantInfo_Form(target, parent, true)
{
}

TAdd_PeasantInfo_Form::TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent, bool runCreate)
    : TAdd_Basal_Form(parent), Target(target)
{
    setObjectName(u"Add_PeasantInfo_Form"_s);
    setWindowTitle(u"新增购机用户信息"_s);

    for (const mv::FieldDef &d : PeasantInfoFields())
        MT_Info->addField(d);

    buildLayout();

    connect(RzBt_Ok, &QPushButton::clicked, this, [this] { mv::Guarded([this] { RzBt_OkClick(); }); });

    if (runCreate)
        FormCreate();
}

void TAdd_PeasantInfo_Form::buildLayout()
{
    setFixedSize(775, 403);
    auto *grid = new QGridLayout(RzPanel_Edit);
    grid->setContentsMargins(16, 20, 24, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);

    auto label = [this](const QString &name, const QString &text) { return ItemLabel(RzPanel_Edit, name, text); };
    auto text = [this](const QString &name) {
        auto *e = new mv::DBTextEdit(RzPanel_Edit);
        e->setObjectName(name);
        return e;
    };
    auto list = [this](const QString &name, const QStringList &items) {
        mv::DBComboBox *box = ItemTextCombo(RzPanel_Edit, name);
        box->addItems(items);
        return box;
    };

    RzLab_Name->setText(u"姓　　名："_s);
    RzLab_IDNumber = label(u"RzLab_IDNumber"_s, u"身份证号："_s);
    cxDBTxt_IDNumber = text(u"cxDBTxt_IDNumber"_s);
    RzLab_Sex = label(u"RzLab_Sex"_s, u"性　　别："_s);
    cxDBCB_Sex = list(u"cxDBCB_Sex"_s, {QString(), u"男"_s, u"女"_s});
    RzLab_Birthday = label(u"RzLab_Birthday"_s, u"出生日期："_s);
    cxDBTxt_Birthday = text(u"cxDBTxt_Birthday"_s);
    RzLab_Culture = label(u"RzLab_Culture"_s, u"文化程度："_s);
    cxDBTxt_Culture = text(u"cxDBTxt_Culture"_s);
    RzLab_PeasantSort = label(u"RzLab_PeasantSort"_s, u"农户种类："_s);
    cxDBCB_PeasantSort = list(u"cxDBCB_PeasantSort"_s,
                              {QString(), u"农民"_s, u"牧民"_s, u"渔民"_s, u"农场职工"_s, u"林场职工"_s, u"其它"_s});
    RzLab_UnitAddress = label(u"RzLab_UnitAddress"_s, u"地　　址："_s);
    cxDBTxt_UnitAddress = text(u"cxDBTxt_UnitAddress"_s);
    RzLab_LinkmanTel = label(u"RzLab_LinkmanTel"_s, u"联系电话："_s);
    cxDBTxt_LinkmanTel = text(u"cxDBTxt_LinkmanTel"_s);
    RzLab_LinkmanMobileTel = label(u"RzLab_LinkmanMobileTel"_s, u"手机号码："_s);
    cxDBTxt_LinkmanMobileTel = text(u"cxDBTxt_LinkmanMobileTel"_s);
    RzLab_SmallTowns = label(u"RzLab_SmallTowns"_s, u"乡　　镇："_s);
    cxDBTxt_SmallTowns = text(u"cxDBTxt_SmallTowns"_s);
    RzLab_Bidada = label(u"RzLab_Bidada"_s, u"村　　名："_s);
    cxDBTxt_Bidada = text(u"cxDBTxt_Bidada"_s);
    RzLab_Remark = label(u"RzLab_Remark"_s, u"备　　注："_s);
    cxDBMemo_Remark = new TLimitedMemo(100, RzPanel_Edit);
    cxDBMemo_Remark->setObjectName(u"cxDBMemo_Remark"_s);

    // Row by row: label, editor, field; a null second pair spans the row.
    struct Cell {
        QLabel *label;
        QWidget *editor;
        QString field;
    };
    const QList<QPair<Cell, Cell>> rows{
        {{RzLab_Name, cxDBTxt_Name, u"UnitName"_s}, {RzLab_IDNumber, cxDBTxt_IDNumber, u"IDNumber"_s}},
        {{RzLab_Sex, cxDBCB_Sex, u"Sex"_s}, {RzLab_Birthday, cxDBTxt_Birthday, u"Birthday"_s}},
        {{RzLab_Culture, cxDBTxt_Culture, u"Culture"_s}, {RzLab_PeasantSort, cxDBCB_PeasantSort, u"PeasantSort"_s}},
        {{RzLab_UnitAddress, cxDBTxt_UnitAddress, u"UnitAddress"_s}, {}},
        {{RzLab_LinkmanTel, cxDBTxt_LinkmanTel, u"LinkmanTel"_s},
         {RzLab_LinkmanMobileTel, cxDBTxt_LinkmanMobileTel, u"LinkmanMobileTel"_s}},
        {{RzLab_SmallTowns, cxDBTxt_SmallTowns, u"SmallTowns"_s}, {RzLab_Bidada, cxDBTxt_Bidada, u"Bidada"_s}},
        {{RzLab_Remark, cxDBMemo_Remark, u"Remark"_s}, {}},
    };
    QWidget *previous = nullptr;
    auto place = [&](const Cell &c, int row, int column, int width, int span) {
        c.label->setBuddy(c.editor);
        c.editor->setFixedWidth(width);
        grid->addWidget(c.label, row, column, c.editor == cxDBMemo_Remark ? Qt::AlignRight | Qt::AlignTop
                                                                          : Qt::Alignment(Qt::AlignRight));
        grid->addWidget(c.editor, row, column + 1, 1, span, Qt::AlignLeft);
        if (auto *t = qobject_cast<mv::DBTextEdit *>(c.editor))
            t->bind(MT_Info, c.field);
        else if (auto *b = qobject_cast<mv::DBComboBox *>(c.editor))
            b->bind(MT_Info, c.field);
        else
            cxDBMemo_Remark->bind(MT_Info, c.field);
        if (previous)
            setTabOrder(previous, c.editor);
        previous = c.editor;
    };
    for (int r = 0; r < rows.size(); ++r) {
        const auto &[left, right] = rows.at(r);
        if (right.label) {
            place(left, r, 0, 250, 1);
            place(right, r, 2, 250, 1);
        } else {
            place(left, r, 0, 622, 3);
        }
    }
    cxDBMemo_Remark->setFixedHeight(60);
    grid->setColumnMinimumWidth(0, 90);
    grid->setColumnMinimumWidth(2, 100);
    grid->setRowStretch(rows.size(), 1);
    setTabOrder(previous, RzBt_Ok);
    setTabOrder(RzBt_Ok, RzBt_Cancel);
}

void TAdd_PeasantInfo_Form::FormShow()
{
    TAdd_Basal_Form::FormShow();
    InitInput();
}

void TAdd_PeasantInfo_Form::InitInput()
{
    cxDBTxt_Name->setFocus();
    MT_Info->edit();
    MT_Info->post();
}

bool TAdd_PeasantInfo_Form::CheckInput(bool checkName, bool checkIDNumber)
{
    const QString name = MT_Info->asString(u"UnitName"_s).trimmed();
    const QString idNumber = MT_Info->asString(u"IDNumber"_s).trimmed();
    if (name.isEmpty()) {
        MsgWarning(u"请输入姓名！"_s);
        cxDBTxt_Name->setFocus();
        return false;
    }
    if (checkName && ItemExists(QueryID, kNameExists, {{u"UnitName"_s, name}})) {
        MsgWarning(u"已有相同姓名，请重新选择！"_s);
        cxDBTxt_Name->setFocus();
        return false;
    }
    if (idNumber.isEmpty()) {
        MsgWarning(u"请输入身份证号！"_s);
        cxDBTxt_IDNumber->setFocus();
        return false;
    }
    if (checkIDNumber && ItemExists(QueryID, kIDNumberExists, {{u"IDNumber"_s, idNumber}})) {
        MsgWarning(u"已有相同身份证号，请重新输入！"_s);
        cxDBTxt_IDNumber->setFocus();
        return false;
    }
    return true;
}

bool TAdd_PeasantInfo_Form::StoreBuffer(bool append)
{
    return StoreItemBuffer(MT_Info, Target, append, {u"UnitName"_s, u"IDNumber"_s}, [this, append] {
        if (!append)
            return;
        MT_Info->setValue(u"CustomerKeyID"_s, NewGuidString());
        MT_Info->setValue(u"Sequence"_s, DM_Form->NextFieldValue(u"Sequence"_s, u"sal_tCustomer"_s));
        MT_Info->setValue(u"OwnerType"_s, 3);
    }, kSaveFailure);
}

void TAdd_PeasantInfo_Form::RzBt_OkClick()
{
    if (!CheckInput(true, true))
        return;
    if (!StoreBuffer(true))
        return;
    // Ready for the next buyer.
    ResetItemBuffer(MT_Info);
    InitInput();
    cxDBTxt_Name->setFocus();
}

void AddPeasantInfo()
{
    if (!JiChu_PeasantInfo_Form)
        return;
    QPointer<TAdd_PeasantInfo_Form> form = new TAdd_PeasantInfo_Form(JiChu_PeasantInfo_Form->DSet_Edit);
    mv::DialogRunner::exec(form);
    delete form.data();
}

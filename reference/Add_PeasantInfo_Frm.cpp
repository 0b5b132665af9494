#include "Add_PeasantInfo_Frm.h"

#include "Add_Item_Frm.h"
#include "JiChu_PeasantInfo_Frm.h"
#include "PartyKinds.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/FieldLayout.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Neither duplicate query filters on OwnerType, so a row of another kind in sal_tCustomer with the
// same name or number also counts as a duplicate.
const QString kNameExists = u"select * from sal_tCustomer where (UnitName = :UnitName)"_s;
const QString kIDNumberExists = u"select * from sal_tCustomer where (IDNumber = :IDNumber)"_s;
// A failed save is a warning and leaves the log alone.
const mv::FailureStyle kSaveFailure{false, QMessageBox::Warning};

} // namespace

TAdd_PeasantInfo_Form::TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent)
    : TAdd_PeasantInfo_Form(target, parent, true)
{
}

// The fields must be in MT_Info before buildLayout ties editors to them. Target is a borrowed
// pointer and has to outlive the dialog.
TAdd_PeasantInfo_Form::TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent, bool runCreate)
    : TAdd_Basal_Form(parent), Target(target)
{
    setObjectName(u"Add_PeasantInfo_Form"_s);
    setWindowTitle(u"新增购机用户信息"_s);

    for (const mv::FieldDef &d : PeasantInfoFields())
        MT_Info->addField(d);

    buildLayout();

    connect(RzBt_Ok, &QPushButton::clicked, this, [this] { mv::Guarded([this] { RzBt_OkClick(); }); });

    // A virtual call made here reaches this class's version, not an override further down. A
    // derived dialog therefore passes false and calls FormCreate from its own constructor.
    if (runCreate)
        FormCreate();
}

void TAdd_PeasantInfo_Form::buildLayout()
{
    setFixedSize(775, 403);
    // The rest of the dialog inside the main panel's frame, above the 47 pixels of buttons.
    RzPanel_Edit->setMinimumHeight(403 - 47 - 2 * RzPanel_Main->frameWidth());
    // The base's name box gives way to the one of the rows below.
    delete RzLab_Name;
    delete cxDBTxt_Name;

    mv::FieldLayoutStyle style;
    style.columnLeft = {10, 380};
    style.top = 20;
    style.rowPitch = 34;
    style.editorWidth = 250;
    style.colourRequired = false;
    style.colourFocus = false;
    using K = mv::EditorKind;
    auto row = [](const QString &name, const QString &field, const QString &label, int column, int line,
                  K kind = K::Text) {
        mv::FieldRow r;
        r.name = name;
        r.field = field;
        r.label = label;
        r.kind = kind;
        r.column = column;
        r.row = line;
        r.labelName = u"RzLab_"_s + field;
        return r;
    };
    QList<mv::FieldRow> rows{
        row(u"cxDBTxt_Name"_s, u"UnitName"_s, u"姓　　名："_s, 0, 0),
        row(u"cxDBTxt_IDNumber"_s, u"IDNumber"_s, u"身份证号："_s, 1, 0),
        row(u"cxDBCB_Sex"_s, u"Sex"_s, u"性　　别："_s, 0, 1, K::Combo),
        row(u"cxDBTxt_Birthday"_s, u"Birthday"_s, u"出生日期："_s, 1, 1),
        row(u"cxDBTxt_Culture"_s, u"Culture"_s, u"文化程度："_s, 0, 2),
        row(u"cxDBCB_PeasantSort"_s, u"PeasantSort"_s, u"农户种类："_s, 1, 2, K::Combo),
        row(u"cxDBTxt_UnitAddress"_s, u"UnitAddress"_s, u"地　　址："_s, 0, 3),
        row(u"cxDBTxt_LinkmanTel"_s, u"LinkmanTel"_s, u"联系电话："_s, 0, 4),
        row(u"cxDBTxt_LinkmanMobileTel"_s, u"LinkmanMobileTel"_s, u"手机号码："_s, 1, 4),
        row(u"cxDBTxt_SmallTowns"_s, u"SmallTowns"_s, u"乡　　镇："_s, 0, 5),
        row(u"cxDBTxt_Bidada"_s, u"Bidada"_s, u"村　　名："_s, 1, 5),
        row(u"cxDBMemo_Remark"_s, u"Remark"_s, u"备　　注："_s, 0, 6, K::Memo),
    };
    rows[0].labelName = u"RzLab_Name"_s;
    rows[2].items = QStringList{QString(), u"男"_s, u"女"_s};
    rows[5].items = QStringList{QString(), u"农民"_s, u"牧民"_s, u"渔民"_s, u"农场职工"_s, u"林场职工"_s, u"其它"_s};
    rows[6].width = 622;
    rows[11].width = 622;
    rows[11].height = 60;
    rows[11].maxLength = 100;
    auto *fields = new mv::FieldLayout(this, MT_Info, style);
    fields->addRows(RzPanel_Edit, rows);

    RzLab_Name = fields->label(u"cxDBTxt_Name"_s);
    cxDBTxt_Name = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_Name"_s);
    cxDBTxt_IDNumber = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_IDNumber"_s);
    cxDBCB_Sex = fields->editorAs<mv::DBComboBox>(u"cxDBCB_Sex"_s);
    cxDBTxt_Birthday = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_Birthday"_s);
    cxDBTxt_Culture = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_Culture"_s);
    cxDBCB_PeasantSort = fields->editorAs<mv::DBComboBox>(u"cxDBCB_PeasantSort"_s);
    cxDBTxt_UnitAddress = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_UnitAddress"_s);
    cxDBTxt_LinkmanTel = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_LinkmanTel"_s);
    cxDBTxt_LinkmanMobileTel = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_LinkmanMobileTel"_s);
    cxDBTxt_SmallTowns = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_SmallTowns"_s);
    cxDBTxt_Bidada = fields->editorAs<mv::DBTextEdit>(u"cxDBTxt_Bidada"_s);
    cxDBMemo_Remark = fields->editorAs<mv::DBMemo>(u"cxDBMemo_Remark"_s);
    // The memo's label stands at its top.
    fields->label(u"cxDBMemo_Remark"_s)->setAlignment(Qt::AlignRight | Qt::AlignTop);

    QWidget *previous = nullptr;
    for (QWidget *e : fields->editors()) {
        if (previous)
            setTabOrder(previous, e);
        previous = e;
    }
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

// Stops at the first failure, with the focus on the editor concerned. Values are trimmed before
// testing, so a name of blanks counts as empty, and StoreBuffer trims the same two fields before
// they are stored.
bool TAdd_PeasantInfo_Form::CheckInput(bool checkName, bool checkIDNumber)
{
    const QString name = MT_Info->asString(u"UnitName"_s).trimmed();
    const QString idNumber = MT_Info->asString(u"IDNumber"_s).trimmed();
    auto refuse = [](const QString &message, QWidget *editor) {
        MsgWarning(message);
        editor->setFocus();
        return false;
    };
    if (name.isEmpty())
        return refuse(u"请输入姓名！"_s, cxDBTxt_Name);
    // The blank test has already passed, so the query never runs with an empty name; with
    // checkName false it does not run at all.
    if (checkName && ItemExists(QueryID, kNameExists, {{u"UnitName"_s, name}}))
        return refuse(u"已有相同姓名，请重新选择！"_s, cxDBTxt_Name);
    if (idNumber.isEmpty())
        return refuse(u"请输入身份证号！"_s, cxDBTxt_IDNumber);
    if (checkIDNumber && ItemExists(QueryID, kIDNumberExists, {{u"IDNumber"_s, idNumber}}))
        return refuse(u"已有相同身份证号，请重新输入！"_s, cxDBTxt_IDNumber);
    return true;
}

// The callback runs inside StoreItemBuffer's transaction, so the next sequence is read there too.
// When the current row is being changed, it returns at once and key, sequence and owner type stay
// as the buffer holds them.
bool TAdd_PeasantInfo_Form::StoreBuffer(bool append)
{
    const PartyKindInfo &buyers = PartyKindOf(PartyKind::PeasantInfo);
    return StoreItemBuffer(MT_Info, Target, append, {u"UnitName"_s, u"IDNumber"_s}, [this, append, &buyers] {
        if (!append)
            return;
        MT_Info->setValue(buyers.keyField, NewGuidString());
        MT_Info->setValue(u"Sequence"_s, DM_Form->NextFieldValue(u"Sequence"_s, buyers.table));
        MT_Info->setValue(u"OwnerType"_s, buyers.ownerType);
    }, kSaveFailure);
}

// A refused check or a failed save returns before the reset, so the typed values stay in the
// editors for correction.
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
    // The QPointer turns null if the dialog is destroyed while it runs, and the delete below then
    // does nothing.
    QPointer<TAdd_PeasantInfo_Form> form = new TAdd_PeasantInfo_Form(JiChu_PeasantInfo_Form->DSet_Edit);
    mv::DialogRunner::exec(form);
    delete form.data();
}

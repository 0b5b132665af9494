/*
 * Edits the small base-data tables in a grid, one form class serving each kind through a
 * descriptor. A table of descriptors is completed once from a stem or a party kind, and the form
 * takes its SQL, fields, columns and messages from there. Buttons and grid both work on DSet_Edit,
 * whose hooks fill a new row and check a row before it is stored. DS_EditDataChange remembers the
 * stored number and name between edits, and the check before posting relies on them to tell a
 * changed value from the row's own.
 */
#include "JiChu_Base_Frm.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/ErrorReport.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shown for party kinds as well: their own numberTakenMessage only decides whether the number is
// checked at all.
const QString kNumberTaken = u"该编号已存在,请重新输入！"_s;

// The columns of the seven type tables: the number and the name.
QList<JiChuColumn> typeColumns(const QString &stem, const QString &nameLabel)
{
    // The two figures are the field size given to the dataset and the width of the grid column.
    return {
        {stem + u"Number"_s, u"编号"_s, 50, 100},
        {stem + u"Name"_s, nameLabel, 100, 430},
    };
}

// The columns of the supplier, manufacturer and customer editors.
QList<JiChuColumn> partyColumns(const QString &nameLabel)
{
    // The number stays first, because a refused number puts the cursor in column 0.
    return {
        {u"UnitNum"_s, u"编号"_s, 50, 60},
        {u"UnitName"_s, nameLabel, 200, 300},
        {u"UnitAddress"_s, u"地址"_s, 200, 300},
        {u"Linkman"_s, u"联系人"_s, 50, 100},
        {u"LinkmanTel"_s, u"联系电话"_s, 100, 200},
        {u"Faxes"_s, u"传真"_s, 100, 150},
        {u"PostalCode"_s, u"邮编"_s, 50, 100},
        {u"Remark"_s, u"备注"_s, 500, 200},
    };
}


} // namespace

// Works on a copy and fills in what follows from the stem or the party kind. For the stem
// "WareHouse" the form name becomes "JiChu_WareHouse_Form", the key "WareHouseKeyID" and the
// checked fields "WareHouseNumber" and "WareHouseName".
JiChuDescriptor JiChuDescriptor::completed() const
{
    JiChuDescriptor d = *this;
    d.formName = u"JiChu_"_s + stem + u"_Form"_s;
    if (party) {
        const PartyKindInfo &k = PartyKindOf(*party);
        d.table = k.table;
        d.keyField = k.keyField;
        d.ownerType = k.ownerType;
        d.emptyNameMessage = k.emptyNameMessage;
        d.nameTakenMessage = k.nameTakenMessage;
        d.selectSql = k.listSql();
        d.nameField = PartyNameField;
        d.nameCheckSql = k.nameCheckSql();
        // A party kind without this message gets no number field here, and DSet_EditBeforePost
        // then neither trims nor checks a number.
        if (!k.numberTakenMessage.isEmpty()) {
            d.numberField = PartyNumberField;
            d.numberCheckSql = k.numberCheckSql();
        }
        // Columns given in the table win over the standard set, as with the five of the production
        // departments.
        if (d.columns.isEmpty())
            d.columns = partyColumns(nameLabel);
    } else {
        d.selectSql = u"select * from "_s + table + u" order by Sequence"_s;
        d.keyField = stem + u"KeyID"_s;
        d.numberField = stem + u"Number"_s;
        d.nameField = stem + u"Name"_s;
        // The parameter has the same name as the field, since DSet_EditBeforePost passes the field
        // name to valueTaken as the parameter to bind. The two pieces are joined there with a line
        // break.
        d.numberCheckSql = {u"Select "_s + d.numberField + u" From "_s + table + u" "_s,
                            u"Where "_s + d.numberField + u" = :"_s + d.numberField};
        d.nameCheckSql = {u"Select "_s + d.nameField + u" From "_s + table + u" "_s,
                          u"Where "_s + d.nameField + u" = :"_s + d.nameField};
        if (d.columns.isEmpty())
            d.columns = typeColumns(stem, nameLabel);
    }
    return d;
}

// The list is built on the first call and lives until the program ends, so references into it stay
// valid.
const QList<JiChuDescriptor> &JiChuDescriptors()
{
    static const QList<JiChuDescriptor> table = [] {
        // Entries state only what completed() cannot derive: a type table names its table and
        // messages, a party only its kind. Designated initializers must keep the order in which
        // the members are declared.
        const QList<JiChuDescriptor> given{
            {.kind = JiChuKind::WareHousingType, .stem = u"WareHousingType"_s, .caption = u"入库类型"_s,
             .nameLabel = u"入库类型"_s, .table = u"sal_tWareHousingType"_s,
             .emptyNameMessage = u"入库类型不能为空！"_s, .nameTakenMessage = u"该入库类型已存在,请重新输入！"_s},
            {.kind = JiChuKind::DeliveryType, .stem = u"DeliveryType"_s, .caption = u"出库类型"_s,
             .nameLabel = u"出库类型"_s, .table = u"sal_tDeliveryType"_s,
             .emptyNameMessage = u"出库类型不能为空！"_s, .nameTakenMessage = u"该出库类型已存在,请重新输入！"_s},
            {.kind = JiChuKind::RetreatLibraryType, .stem = u"RetreatLibraryType"_s, .caption = u"退库类型"_s,
             .nameLabel = u"退库类型"_s, .table = u"sal_tRetreatLibraryType"_s,
             .emptyNameMessage = u"退库类型不能为空！"_s, .nameTakenMessage = u"该退库类型已存在,请重新输入！"_s},
            {.kind = JiChuKind::WareHouse, .stem = u"WareHouse"_s, .caption = u"仓库"_s,
             .nameLabel = u"仓库名称"_s, .table = u"sal_tWareHouse"_s,
             .emptyNameMessage = u"仓库名称不能为空！"_s, .nameTakenMessage = u"该仓库名称已存在,请重新输入！"_s},
            {.kind = JiChuKind::BalanceMode, .stem = u"BalanceMode"_s, .caption = u"结算方式"_s,
             .nameLabel = u"结算方式"_s, .table = u"sal_tBalanceMode"_s,
             .emptyNameMessage = u"结算方式不能为空！"_s, .nameTakenMessage = u"该结算方式已存在,请重新输入！"_s},
            {.kind = JiChuKind::MeasureUnit, .stem = u"MeasureUnit"_s, .caption = u"计量单位"_s,
             .nameLabel = u"计量单位"_s, .table = u"sal_tMeasureUnit"_s,
             .emptyNameMessage = u"计量单位不能为空！"_s, .nameTakenMessage = u"该计量单位已存在,请重新输入！"_s},
            {.kind = JiChuKind::ProductColor, .stem = u"ProductColor"_s, .caption = u"颜色"_s,
             .nameLabel = u"颜色"_s, .table = u"sal_tProductColor"_s,
             .emptyNameMessage = u"颜色不能为空！"_s, .nameTakenMessage = u"该颜色已存在,请重新输入！"_s},
            {.kind = JiChuKind::GongYingShang, .stem = u"GongYingShang"_s, .caption = u"供应商"_s,
             .nameLabel = u"供应商名称"_s, .party = PartyKind::GongYingShang},
            {.kind = JiChuKind::ManuFacturer, .stem = u"ManuFacturer"_s, .caption = u"生产厂商"_s,
             .nameLabel = u"生产厂商"_s, .party = PartyKind::ManuFacturer},
            {.kind = JiChuKind::Customer, .stem = u"Customer"_s, .caption = u"客户信息"_s,
             .nameLabel = u"客户名称"_s, .party = PartyKind::Customer},
            // Production departments show fewer columns than the other parties.
            {.kind = JiChuKind::ProductionDept, .stem = u"ProductionDept"_s, .caption = u"生产部门"_s,
             .nameLabel = u"部门名称"_s, .party = PartyKind::ProductionDept,
             .columns = {{u"UnitNum"_s, u"编号"_s, 50, 80},
                         {u"UnitName"_s, u"部门名称"_s, 200, 300},
                         {u"Linkman"_s, u"联系人"_s, 50, 100},
                         {u"LinkmanTel"_s, u"联系电话"_s, 100, 200},
                         {u"Remark"_s, u"备注"_s, 500, 200}}},
        };
        QList<JiChuDescriptor> t;
        for (const JiChuDescriptor &d : given)
            t << d.completed();
        return t;
    }();
    return table;
}

const JiChuDescriptor &JiChuDescriptorOf(JiChuKind kind)
{
    for (const JiChuDescriptor &d : JiChuDescriptors()) {
        if (d.kind == kind)
            return d;
    }
    // A kind without an entry in the table ends here, which is undefined behaviour, so a new
    // JiChuKind needs its entry before a form is made for it.
    Q_UNREACHABLE();
}

// ---------------------------------------------------------------- TJiChu_Base_Form

TJiChu_Base_Form::TJiChu_Base_Form(JiChuKind kind, QWidget *parent)
    : TJiChu_Base_Form(JiChuDescriptorOf(kind), parent)
{
}

// The order matters: the dataset and its hooks come first, then the layout that binds the grid to
// it, then the connections that need the buttons, and opening the list comes last.
TJiChu_Base_Form::TJiChu_Base_Form(const JiChuDescriptor &desc, QWidget *parent) : TBase_Form(parent), desc_(desc)
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);
    setMdiChild(true);
    setMinimumSize(600, 500);
    resize(798, 573);

    DSet_Edit = new mv::DataSet(this);
    DSet_Edit->setObjectName(u"DSet_Edit"_s);
    DSet_Edit->setSql(desc_.selectSql);
    DSet_Edit->setUpdateTable(desc_.table, desc_.keyField);
    // The label given here also becomes the column title, as the grid columns set none of their
    // own.
    for (const JiChuColumn &c : desc_.columns)
        DSet_Edit->addField(c.field, mv::FieldKind::String, c.size, c.label);
    DSet_Edit->afterInsert = [this](mv::DataSet &) { DSet_EditAfterInsert(); };
    DSet_Edit->beforePost = [this](mv::DataSet &) { DSet_EditBeforePost(); };
    // Connected before the grid: a view that moves off a row being cancelled must not post it.
    connect(DSet_Edit, &mv::DataSet::rowRemoved, this, [this] {
        // A row removed while the dataset is still editing is one being cancelled. The mark makes
        // DSet_EditBeforePost abort a post that the grid would start by moving off it.
        if (DSet_Edit->isEditing())
            removingEditedRow_ = true;
    });
    // The next change of state ends the mark; if it stayed set, every later post would be aborted.
    connect(DSet_Edit, &mv::DataSet::stateChanged, this, [this] { removingEditedRow_ = false; });

    // The duplicate checks run on a dataset of their own, so they leave the edited row and its
    // position alone.
    ADOQ_ISNO_USE = new mv::DataSet(this);
    ADOQ_ISNO_USE->setObjectName(u"ADOQ_ISNO_USE"_s);

    buildLayout();

    // The data-change event of the data source: opening, scrolling, posting, cancelling.
    connect(DSet_Edit, &mv::DataSet::afterOpen, this, &TJiChu_Base_Form::DS_EditDataChange);
    // Moving to another row must refresh OldNumber and OldName, or the duplicate checks would
    // compare with the row left behind.
    connect(DSet_Edit, &mv::DataSet::afterScroll, this, &TJiChu_Base_Form::DS_EditDataChange);
    connect(DSet_Edit, &mv::DataSet::stateChanged, this, &TJiChu_Base_Form::DS_EditDataChange);
    connect(DSet_Edit, &mv::DataSet::rowChanged, this, &TJiChu_Base_Form::DS_EditDataChange);

    connect(SpB_Insert, &QToolButton::clicked, this, &TJiChu_Base_Form::SpB_InsertClick);
    connect(SpB_Post, &QToolButton::clicked, this, &TJiChu_Base_Form::SpB_PostClick);
    // The button exists only when the descriptor has a modify action.
    if (BitBtn_Modify)
        connect(BitBtn_Modify, &QToolButton::clicked, this, &TJiChu_Base_Form::BitBtn_ModifyClick);
    connect(SpB_Cancel, &QToolButton::clicked, this, &TJiChu_Base_Form::SpB_CancelClick);
    connect(SpeedButton_Del, &QToolButton::clicked, this, &TJiChu_Base_Form::SpeedButton_DelClick);
    connect(SpBt_First, &QToolButton::clicked, this, &TJiChu_Base_Form::SpBt_FirstClick);
    connect(SpBt_Prior, &QToolButton::clicked, this, &TJiChu_Base_Form::SpBt_PriorClick);
    connect(SpBt_Next, &QToolButton::clicked, this, &TJiChu_Base_Form::SpBt_NextClick);
    connect(SpBt_Last, &QToolButton::clicked, this, &TJiChu_Base_Form::SpBt_LastClick);
    connect(SpBt_Close, &QToolButton::clicked, this, &TJiChu_Base_Form::SpBt_CloseClick);
    // Errors met inside the grid do not pass through postPending or guarded, so they get their own
    // report as failed saves.
    DBG_Edit->setErrorHandler([](const std::exception &e) { mv::ErrorReport::saveFailed(e); });

    // Opens the list only now, so that the first afterOpen already reaches DS_EditDataChange.
    FormCreate();
}

TJiChu_Base_Form::~TJiChu_Base_Form() = default;

void TJiChu_Base_Form::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_Bottom = new QWidget(this);
    Panel_Bottom->setObjectName(u"Panel_Bottom"_s);
    Panel_Bottom->setFixedHeight(40);
    auto *strip = new QHBoxLayout(Panel_Bottom);
    strip->setContentsMargins(5, 0, 5, 0);
    strip->setSpacing(2);
    // Adds each button to the strip in the order of the calls, so the lines below also set the
    // order on screen.
    auto button = [this, strip](const QString &name, const QString &text, QStyle::StandardPixmap glyph) {
        return mv::addStripButton(Panel_Bottom, strip, name, text, style()->standardIcon(glyph));
    };
    SpB_Insert = button(u"SpB_Insert"_s, u"增加"_s, QStyle::SP_FileDialogNewFolder);
    SpB_Post = button(u"SpB_Post"_s, u"保存"_s, QStyle::SP_DialogSaveButton);
    if (desc_.modify) {
        BitBtn_Modify = button(u"BitBtn_Modify"_s, u"修改"_s, QStyle::SP_FileDialogDetailedView);
        // Hidden rather than left out, because the constructor connects SpB_Post in either case.
        SpB_Post->hide();
    }
    SpB_Cancel = button(u"SpB_Cancel"_s, u"取消"_s, QStyle::SP_DialogCancelButton);
    SpeedButton_Del = button(u"SpeedButton_Del"_s, u"删除"_s, QStyle::SP_TrashIcon);
    SpBt_First = button(u"SpBt_First"_s, u"首条"_s, QStyle::SP_MediaSkipBackward);
    SpBt_Prior = button(u"SpBt_Prior"_s, u"上条"_s, QStyle::SP_MediaSeekBackward);
    SpBt_Next = button(u"SpBt_Next"_s, u"下条"_s, QStyle::SP_MediaSeekForward);
    SpBt_Last = button(u"SpBt_Last"_s, u"末条"_s, QStyle::SP_MediaSkipForward);
    SpBt_Close = button(u"SpBt_Close"_s, u"关闭"_s, QStyle::SP_DialogCloseButton);
    strip->addStretch(1);
    layout->addWidget(Panel_Bottom);

    auto *gridArea = new QVBoxLayout;
    gridArea->setContentsMargins(5, 0, 5, 5);
    DBG_Edit = new mv::DataGrid(this);
    DBG_Edit->setObjectName(u"DBG_Edit"_s);
    DBG_Edit->setDataSet(DSet_Edit);
    QList<mv::GridColumn> columns;
    // Grid columns follow the descriptor's order, so an index into desc_.columns is also the grid
    // column where refuse places the cursor.
    for (const JiChuColumn &c : desc_.columns) {
        mv::GridColumn g;
        g.field = c.field;
        g.width = c.width;
        columns << g; // titles come from the fields' labels
    }
    DBG_Edit->setColumns(columns);
    DBG_Edit->setGridReadOnly(false);
    DBG_Edit->setDropUntouchedNewRow(true);
    DBG_Edit->setSortMarking(false);
    // Titles and footer in the grid's own font, as the browsers have them.
    QFont gridFont(u"宋体"_s);
    gridFont.setPixelSize(15);
    DBG_Edit->setFont(gridFont);
    QPalette pal = DBG_Edit->palette();
    // Only the background role changes; the other colours stay as the grid had them.
    pal.setColor(QPalette::Base, QColor(227, 232, 242));
    DBG_Edit->setPalette(pal);
    gridArea->addWidget(DBG_Edit);
    layout->addLayout(gridArea, 1);
}

// ---------------------------------------------------------------- window handlers

void TJiChu_Base_Form::FormCreate()
{
    if (DSet_Edit->isActive())
        return;
    try {
        DSet_Edit->open();
    } catch (const std::exception &e) {
        // A failed opening is reported and the form stays up with an inactive dataset, which is
        // why the delete and modify handlers test isActive.
        mv::ErrorReport::failed(e, mv::OperationFailedText);
    }
}

// True means that nothing is left pending. A failed save answers false and leaves the row to be
// corrected, while No discards the edit.
bool TJiChu_Base_Form::FormCloseQuery()
{
    if (!DSet_Edit->isEditing())
        return true;
    // A plain question: Yes is preselected, so Enter keeps the row.
    if (MsgYesNo(u"数据已更改,是/否要保存？"_s))
        return postPending();
    DSet_Edit->cancel();
    return true;
}

void TJiChu_Base_Form::FormClose()
{
    TBase_Form::FormClose();
}

// ---------------------------------------------------------------- buttons

void TJiChu_Base_Form::SpB_InsertClick()
{
    // An insert action in the descriptor replaces adding a row in the grid altogether.
    if (desc_.insert) {
        desc_.insert(*this);
        return;
    }
    // A blank new row is already waiting for the user.
    if (DBG_Edit->isUntouchedNewRow())
        return;
    // DSet_EditAfterInsert throws again when it cannot fill the row, and guarded turns that into a
    // message.
    guarded([this] { DSet_Edit->append(); });
    DBG_Edit->setFocus();
}

void TJiChu_Base_Form::SpB_PostClick()
{
    // The result can be ignored, since postPending has already reported a failure.
    if (DSet_Edit->isEditing())
        postPending();
}

void TJiChu_Base_Form::BitBtn_ModifyClick()
{
    // The action works on the current row, so an empty or unopened list gives it nothing to do.
    if (desc_.modify && DSet_Edit->isActive() && !DSet_Edit->isEmpty())
        desc_.modify(*this);
}

void TJiChu_Base_Form::SpB_CancelClick()
{
    DSet_Edit->cancel();
}

void TJiChu_Base_Form::SpeedButton_DelClick()
{
    if (!DSet_Edit->isActive() || DSet_Edit->isEmpty())
        return;
    if (!MsgConfirm(u"真的删除这条记录吗？"_s))
        return;
    // The key field identifies the row to delete, and the text is for a row that other records
    // still refer to.
    mv::DeleteCurrentRow(*DSet_Edit, {.keyField = desc_.keyField, .referencedText = u"该条记录信息已被引用，不能删除！"_s});
}

// An untouched new row is dropped instead of being left by a normal move; the argument is the
// index to stand on afterwards, here the first row.
void TJiChu_Base_Form::SpBt_FirstClick()
{
    if (DBG_Edit->isUntouchedNewRow()) {
        DBG_Edit->dropNewRow(0);
        return;
    }
    guarded([this] { DSet_Edit->first(); });
}

void TJiChu_Base_Form::SpBt_PriorClick()
{
    if (DBG_Edit->isUntouchedNewRow()) {
        // After the drop the row above the new one has the index one below the new row's.
        DBG_Edit->dropNewRow(DSet_Edit->recNo() - 1);
        return;
    }
    guarded([this] { DSet_Edit->prior(); });
}

void TJiChu_Base_Form::SpBt_NextClick()
{
    if (DBG_Edit->isUntouchedNewRow()) {
        // The row below the new one moves up into its place.
        DBG_Edit->dropNewRow(DSet_Edit->recNo());
        return;
    }
    guarded([this] { DSet_Edit->next(); });
}

void TJiChu_Base_Form::SpBt_LastClick()
{
    if (DBG_Edit->isUntouchedNewRow()) {
        // The count still includes the new row: with 5 rows, 4 remain after the drop and the last
        // has index 3.
        DBG_Edit->dropNewRow(DSet_Edit->recordCount() - 2);
        return;
    }
    guarded([this] { DSet_Edit->last(); });
}

void TJiChu_Base_Form::SpBt_CloseClick()
{
    close();
}

// ---------------------------------------------------------------- dataset events

void TJiChu_Base_Form::DSet_EditAfterInsert()
{
    try {
        // The key is made here and not by the database, so the row has it before it is posted.
        DSet_Edit->setValue(desc_.keyField, NewGuidString());
        DSet_Edit->setValue(u"Sequence"_s, DM_Form->NextFieldValue(u"Sequence"_s, desc_.table));
        // Party rows carry their owner type so that the kinds can be told apart; the type tables
        // have a visibility flag instead, and new entries start visible.
        if (desc_.isPartyTable())
            DSet_Edit->setValue(u"OwnerType"_s, desc_.ownerType);
        else
            DSet_Edit->setValue(u"IsVisible"_s, true);
        DSet_Edit->setValue(u"InputPeople"_s, CurrentOperator.ZhangHao);
        DSet_Edit->setValue(u"InputDate"_s, QDateTime::currentDateTime());
    } catch (...) {
        // Without its key and order the row cannot be kept.
        DSet_Edit->cancel();
        // Passed on after the cancel so that the caller learns that no row was added.
        throw;
    }
}

// Runs before each post and stops it by throwing. The checks go number taken, name empty, name
// taken, and the first to fail ends the run, so the user sees one message at a time.
void TJiChu_Base_Form::DSet_EditBeforePost()
{
    if (removingEditedRow_)
        throw mv::Abort();
    const bool inserting = DSet_Edit->state() == mv::DataSet::State::Insert;

    // What the checks see is what is stored: the number and the name without outer blanks.
    const bool numbered = !desc_.numberField.isEmpty();
    // For a typed " A01 " the checks see "A01", which is also written back to the field; a value
    // without outer blanks is left untouched.
    const QString number = numbered ? DSet_Edit->text(desc_.numberField).trimmed() : QString();
    const QString name = DSet_Edit->text(desc_.nameField).trimmed();
    if (numbered && number != DSet_Edit->text(desc_.numberField))
        DSet_Edit->setValue(desc_.numberField, number);
    if (name != DSet_Edit->text(desc_.nameField))
        DSet_Edit->setValue(desc_.nameField, name);

    // Finds the name's column for the cursor, which is 1 in the type tables. The bound stops the
    // search at the last column if the field is not shown.
    int nameColumn = 0;
    while (nameColumn + 1 < desc_.columns.size() && desc_.columns[nameColumn].field != desc_.nameField)
        ++nameColumn;
    // An empty number is allowed. An edited row finds itself in the table, so a match counts only
    // for a new row or a changed number: renaming the row "A01" without touching its number
    // passes.
    if (!number.isEmpty() && valueTaken(desc_.numberCheckSql, desc_.numberField, number)
        && (inserting || number != OldNumber))
        refuse(kNumberTaken, 0);
    if (name.isEmpty())
        refuse(desc_.emptyNameMessage, nameColumn);
    // The same exception as for the number: a row may keep the name it was loaded with.
    if (valueTaken(desc_.nameCheckSql, desc_.nameField, name) && (inserting || name != OldName))
        refuse(desc_.nameTakenMessage, nameColumn);
}

void TJiChu_Base_Form::DS_EditDataChange()
{
    // While a row is being edited the old values must stay as they were stored. They are taken
    // again once the edit has ended by a post or a cancel.
    if (!DSet_Edit->isActive() || DSet_Edit->isEditing())
        return;
    OldNumber = desc_.numberField.isEmpty() ? QString() : DSet_Edit->text(desc_.numberField);
    OldName = DSet_Edit->text(desc_.nameField);
}

// ---------------------------------------------------------------- helpers

bool TJiChu_Base_Form::valueTaken(const QStringList &sqlLines, const QString &param, const QString &value)
{
    // The number check and the name check share this dataset, so the previous statement and its
    // parameter are cleared before the new ones are set.
    ADOQ_ISNO_USE->close();
    ADOQ_ISNO_USE->setSql({});
    ADOQ_ISNO_USE->clearParams();
    ADOQ_ISNO_USE->setSql(sqlLines.join(u'\n'));
    ADOQ_ISNO_USE->setParam(param, value);
    ADOQ_ISNO_USE->open();
    // One row found is enough, and it may be the very row being edited; the caller sorts that case
    // out.
    return !ADOQ_ISNO_USE->isEmpty();
}

// Never returns normally. The message comes first, then the cursor moves to the offending cell,
// and the exception keeps the row from being stored.
void TJiChu_Base_Form::refuse(const QString &message, int column)
{
    MsgInfo(message);
    // The record number is translated into a grid row first; when there is no such row or column
    // the cursor stays put, but the post is still aborted.
    const int row = DBG_Edit->dataModel()->modelRow(DSet_Edit->recNo());
    if (row >= 0 && column < DBG_Edit->dataModel()->columnCount())
        DBG_Edit->setCurrentIndex(DBG_Edit->dataModel()->index(row, column));
    throw mv::Abort();
}

// True when nothing was pending or the post succeeded. Failures are reported here and do not reach
// the caller as exceptions.
bool TJiChu_Base_Form::postPending()
{
    if (!DSet_Edit->isEditing())
        return true;
    try {
        DSet_Edit->post();
        return true;
    } catch (const std::exception &e) {
        mv::ErrorReport::saveFailed(e);
        return false;
    }
}

// Used for adding and moving, where leaving an edited row can post it; hence the wording of a
// failed save.
void TJiChu_Base_Form::guarded(const std::function<void()> &op)
{
    mv::Guarded(op, mv::SaveFailedText);
}

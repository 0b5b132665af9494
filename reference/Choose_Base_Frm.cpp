/*
 * Holds the table of party kinds and the modal picker built on it. A descriptor is given its
 * captions and stem, and completed() adds the table, key and SQL of its kind. The constructor
 * opens the whole list, typing in the search box replaces it with a narrowed one, and choosing a
 * row stores its key in ChosenKeyID, which runModal() returns if the dialog was accepted.
 * Subclasses supply the kind and the quick-add dialog.
 */
#include "Choose_Base_Frm.h"

#include "platform/widgets/ErrorReport.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Works on a copy, so the given descriptor is left as it was. The stem Customer, for example,
// gives the object names Choose_Customer_Form and Add_Choose_Customer_Form.
PartyDescriptor PartyDescriptor::completed() const
{
    PartyDescriptor d = *this;
    const PartyKindInfo &k = PartyKindOf(kind);
    d.table = k.table;
    d.keyField = k.keyField;
    d.ownerType = k.ownerType;
    d.pickerName = u"Choose_"_s + stem + u"_Form"_s;
    d.listSql = k.listSql();
    // The brackets matter: "and" binds tighter than "or", so without them a match on UnitNum would
    // bring in rows of other owner types. Only the table and owner type are put in by arg(); the
    // search text goes through the two named parameters.
    d.searchSql = u"select * from %1 where OwnerType = %2 and (UnitName like :UnitName or UnitNum like :UnitNum) "
                  u"order by UnitName"_s.arg(k.table)
                      .arg(k.ownerType);
    d.addName = u"Add_Choose_"_s + stem + u"_Form"_s;
    d.addCaption = u"\"添加\""_s + addWhat;
    d.nameCheckSql = k.nameCheckSql();
    d.numberCheckSql = k.numberCheckSql();
    d.nameTakenMessage = k.nameTakenMessage;
    d.numberTakenMessage = k.numberTakenMessage;
    return d;
}

// Built on the first call and kept for the whole run, so references into it stay valid. The
// pickers rely on this, as desc_ is a reference and not a copy.
const QList<PartyDescriptor> &PartyDescriptors()
{
    static const QList<PartyDescriptor> table = [] {
        const QList<PartyDescriptor> given{
            {.kind = PartyKind::GongYingShang, .stem = u"GongYingShang"_s, .pickerCaption = u"选择供应商"_s,
             .nameTitle = u"供应商名称"_s, .addWhat = u"供应商"_s, .nameLabel = u"单位名称："_s,
             .numberLabel = u"单位编号："_s},
            {.kind = PartyKind::ManuFacturer, .stem = u"ManuFacturer"_s, .pickerCaption = u"选择生产厂商"_s,
             .nameTitle = u"生产厂商"_s, .addWhat = u"生产厂商"_s, .nameLabel = u"单位名称："_s,
             .numberLabel = u"单位编号："_s},
            {.kind = PartyKind::ProductionDept, .stem = u"ProductionDept"_s, .pickerCaption = u"选择生产部门"_s,
             .nameTitle = u"生产部门"_s, .addWhat = u"生产部门"_s, .nameLabel = u"部门名称："_s,
             .numberLabel = u"部门编号："_s},
            {.kind = PartyKind::Customer, .stem = u"Customer"_s, .pickerCaption = u"选择客户"_s,
             .nameTitle = u"客户名称"_s, .addWhat = u"客户"_s, .nameLabel = u"客户名称："_s,
             .numberLabel = u"客户编号："_s},
        };
        QList<PartyDescriptor> t;
        for (const PartyDescriptor &d : given)
            t << d.completed();
        return t;
    }();
    return table;
}

const PartyDescriptor &PartyDescriptorOf(PartyKind kind)
{
    for (const PartyDescriptor &d : PartyDescriptors()) {
        if (d.kind == kind)
            return d;
    }
    // Reaching this point is undefined behaviour, so a new PartyKind needs its entry in
    // PartyDescriptors() before a picker can use it.
    Q_UNREACHABLE();
}

// ---------------------------------------------------------------- TChoose_Base_Form

TChoose_Base_Form::TChoose_Base_Form(PartyKind kind, QWidget *parent)
    : TBase_Form(parent), desc_(PartyDescriptorOf(kind))
{
    setObjectName(desc_.pickerName);
    setWindowTitle(desc_.pickerCaption);
    setMinimumSize(600, 500);
    resize(612, 573);
    // The entry routine frees the picker after reading the chosen key.
    setAttribute(Qt::WA_DeleteOnClose, false);

    DSet_Choose = new mv::DataSet(this);
    DSet_Choose->setObjectName(u"DSet_Choose"_s);
    DSet_Choose->setSql(desc_.listSql);
    DSet_Choose->setUpdateTable(desc_.table, desc_.keyField);
    DSet_Choose->addField(u"UnitName"_s, mv::FieldKind::String, 200, desc_.nameTitle);
    DSet_Choose->addField(u"UnitNum"_s, mv::FieldKind::String, 50, u"编号"_s);

    // Comes after the data set, which the grid is given inside, and before the connections, which
    // need the widgets and menu actions it creates.
    buildLayout();

    connect(RzEd_DingWei, &QLineEdit::textChanged, this, &TChoose_Base_Form::RzEd_DingWeiPropertiesChange);
    connect(RzBitB_Choose, &QPushButton::clicked, this, [this] { RzBitB_ChooseClick(); });
    // RzBitB_AddClick() is virtual, so the button and the menu item open the dialog of the
    // subclass; the base version does nothing.
    connect(RzBitB_Add, &QPushButton::clicked, this, [this] { RzBitB_AddClick(); });
    connect(RzBitB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBG_Choose, &mv::DataGrid::recordDoubleClicked, this, [this] { RzBitB_ChooseClick(); });
    connect(BarBt_Choose_Choose, &QAction::triggered, this, [this] { RzBitB_ChooseClick(); });
    connect(BarBt_Add_Choose, &QAction::triggered, this, [this] { RzBitB_AddClick(); });
    connect(BarBt_Del_Choose, &QAction::triggered, this, &TChoose_Base_Form::BarBt_Del_ChooseClick);

    FormCreate();
}

TChoose_Base_Form::~TChoose_Base_Form() = default;

void TChoose_Base_Form::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(u"RzPanel_Top"_s);
    top->setFixedHeight(41);
    auto *strip = new QHBoxLayout(top);
    strip->setContentsMargins(15, 0, 15, 0);
    RzLab_DingWei = new QLabel(u"查询："_s, top);
    RzLab_DingWei->setObjectName(u"RzLab_DingWei"_s);
    RzLab_DingWei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont labelFont(u"宋体"_s);
    labelFont.setPixelSize(15);
    RzLab_DingWei->setFont(labelFont);
    strip->addWidget(RzLab_DingWei);
    RzEd_DingWei = new QLineEdit(top);
    RzEd_DingWei->setObjectName(u"RzEd_DingWei"_s);
    RzEd_DingWei->setFixedWidth(200);
    // With a "%" added on each side, the search pattern is at most 52 characters long.
    RzEd_DingWei->setMaxLength(50);
    QFont editFont(u"宋体"_s);
    editFont.setPixelSize(16);
    RzEd_DingWei->setFont(editFont);
    QPalette editPal = RzEd_DingWei->palette();
    editPal.setColor(QPalette::Base, QColor(227, 232, 242));
    RzEd_DingWei->setPalette(editPal);
    strip->addWidget(RzEd_DingWei);
    strip->addStretch(1);
    auto button = [top, strip](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFixedWidth(60);
        b->setCursor(Qt::PointingHandCursor);
        // Push buttons in a QDialog are auto-default, so without this Enter in the search box
        // would click one of them.
        b->setAutoDefault(false);
        strip->addWidget(b);
        return b;
    };
    RzBitB_Add = button(u"RzBitB_Add"_s, u"增 加"_s);
    RzBitB_Choose = button(u"RzBitB_Choose"_s, u"确 定"_s);
    RzBitB_Cancel = button(u"RzBitB_Cancel"_s, u"取 消"_s);
    layout->addWidget(top);

    auto *gridArea = new QVBoxLayout;
    gridArea->setContentsMargins(15, 0, 15, 15);
    DBG_Choose = new mv::DataGrid(this);
    DBG_Choose->setObjectName(u"DBG_Choose"_s);
    DBG_Choose->setDataSet(DSet_Choose);
    mv::GridColumn name;
    name.field = u"UnitName"_s;
    name.width = 430;
    mv::GridColumn number;
    number.field = u"UnitNum"_s;
    number.width = 100;
    DBG_Choose->setColumns({name, number});
    DBG_Choose->setGridReadOnly(true);
    DBG_Choose->setSortMarking(false);
    QFont gridFont(u"宋体"_s);
    gridFont.setPixelSize(15);
    DBG_Choose->setFont(gridFont);
    DBG_Choose->setCursor(Qt::PointingHandCursor);
    DBG_Choose->viewport()->setCursor(Qt::PointingHandCursor);
    QPalette gridPal = DBG_Choose->palette();
    gridPal.setColor(QPalette::Base, QColor(227, 232, 242));
    DBG_Choose->setPalette(gridPal);
    gridArea->addWidget(DBG_Choose);
    // The stretch gives the grid all the height left under the 41-pixel strip.
    layout->addLayout(gridArea, 1);

    BarPM_Choose = new QMenu(this);
    BarPM_Choose->setObjectName(u"BarPM_Choose"_s);
    BarBt_Choose_Choose = BarPM_Choose->addAction(u"选　定"_s);
    BarBt_Choose_Choose->setObjectName(u"BarBt_Choose_Choose"_s);
    BarPM_Choose->addSeparator();
    BarBt_Add_Choose = BarPM_Choose->addAction(u"新　增"_s);
    BarBt_Add_Choose->setObjectName(u"BarBt_Add_Choose"_s);
    BarBt_Del_Choose = BarPM_Choose->addAction(u"删　除"_s);
    BarBt_Del_Choose->setObjectName(u"BarBt_Del_Choose"_s);
    DBG_Choose->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in viewport coordinates, so it is mapped through
    // the viewport; mapping through the grid would put the menu off by the header's height.
    connect(DBG_Choose, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { BarPM_Choose->popup(DBG_Choose->viewport()->mapToGlobal(pos)); });
}

// Opens the list unless it is open already. A failure is reported and the picker still appears,
// which is why the other methods test isActive() before they use a row.
void TChoose_Base_Form::FormCreate()
{
    if (DSet_Choose->isActive())
        return;
    try {
        DSet_Choose->open();
    } catch (const std::exception &e) {
        mv::ErrorReport::failed(e, mv::OperationFailedText);
    }
}

void TChoose_Base_Form::FormShow()
{
    // With the focus on the list, Enter chooses the current row at once, as FormKeyDown() asks for
    // that focus.
    DBG_Choose->setFocus();
}

void TChoose_Base_Form::FormClose()
{
    // Freed by the entry routine, not by closing.
}

// Returns true when the key was used here; other keys go to the base class. The keypad's Enter
// carries KeypadModifier, so that flag is masked out, while Enter with Ctrl, Shift or Alt is not
// taken as a choice.
bool TChoose_Base_Form::FormKeyDown(QKeyEvent *event)
{
    // Enter on the list chooses its row, as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && DBG_Choose->hasFocus()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        RzBitB_ChooseClick();
        return true;
    }
    return TBase_Form::FormKeyDown(event);
}

// Moves to the named party before the dialog shows, then waits for it to end.
QString TChoose_Base_Form::runModal(const QString &unitName)
{
    if (DSet_Choose->isActive())
        DSet_Choose->locate(u"UnitName"_s, unitName);
    // Cleared so that a key from an earlier run cannot be returned.
    ChosenKeyID.clear();
    const int result = mv::DialogRunner::exec(this);
    // An empty result does not prove a cancel: accepting an empty list gives an empty key too.
    return result == QDialog::Accepted ? ChosenKeyID : QString();
}

void TChoose_Base_Form::RzEd_DingWeiPropertiesChange()
{
    SearchInfo(RzEd_DingWei->text());
}

// Runs on each change of the search text and finds it anywhere in the name or number: "ab" becomes
// "%ab%". A typed "%" or "_" works as a wildcard. Empty text gives "%%", which matches any row
// whose name or number is not null, so clearing the box brings the list back through the search
// SQL, not through listSql.
void TChoose_Base_Form::SearchInfo(const QString &text)
{
    DSet_Choose->close();
    DSet_Choose->setSql(desc_.searchSql);
    const QString pattern = u"%"_s + text + u"%"_s;
    DSet_Choose->setParam(u"UnitName"_s, pattern);
    DSet_Choose->setParam(u"UnitNum"_s, pattern);
    try {
        DSet_Choose->open();
    } catch (const std::exception &e) {
        mv::ErrorReport::failed(e, mv::OperationFailedText);
    }
}

// Accepts even when the list is closed or empty; the key is then empty.
void TChoose_Base_Form::RzBitB_ChooseClick()
{
    ChosenKeyID = (DSet_Choose->isActive() && !DSet_Choose->isEmpty()) ? DSet_Choose->asString(desc_.keyField)
                                                                         : QString();
    accept();
}

void TChoose_Base_Form::BarBt_Del_ChooseClick()
{
    // Without a current row there is no name to ask about and nothing to delete.
    if (!DSet_Choose->isActive() || DSet_Choose->isEmpty())
        return;
    if (!ConfirmDelete(DSet_Choose->asString(u"UnitName"_s)))
        return;
    mv::DeleteCurrentRow(*DSet_Choose, {.keyField = desc_.keyField});
}

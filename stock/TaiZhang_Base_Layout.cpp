// The voucher frame's widgets: its toolbar, header page, lists and line grid, and how they follow
// the window's size.
#include "TaiZhang_Base_Frm.h"

#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EnterChain.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/FieldLayout.h"
#include "platform/widgets/GridFooter.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Header page geometry in pixels, handed to the field layout in buildHeaderPage. A pitch of 30
// with editors 23 high leaves 7 pixels between rows, and five rows need 8 + 5 * 30 = 158, which
// fits in HeaderHeight's 165. Changing the pitch or adding a row means checking that sum again.
constexpr int RowPitch = 30;
constexpr int RowTop = 8;
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 82;
// Measured from the panel's edge like LabelLeft, not from the label. The label ends at 8 + 82 =
// 90, so 4 pixels stay free before the editor.
constexpr int EditorLeft = 94;
constexpr int EditorHeight = 23;
constexpr int HeaderHeight = 165;
constexpr int LinesGap = 208;      // client height minus the lines panel on the header page
// Height of the lines panel while the voucher list is in front. It does not follow the window;
// RzPageControl_ContentChange cuts it down when the splitter is lower than this.
constexpr int LinesOnListPage = 200;
const QColor StripeEven(255, 247, 239);

// Sized in pixels rather than points, so the text stays in proportion to the fixed pixel row
// heights and column widths used here.
QFont songTi(int pixels, bool bold = false)
{
    QFont f(u"宋体"_s);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

// Creates the data objects without opening them. It has to run before buildLayout, because the
// grids, the header editors and the lookup combos are bound to these pointers as they are built.
void TTaiZhang_Base_Form::buildLists()
{
    auto dataSet = [this](const QString &name, const QString &sql) {
        auto *ds = new mv::DataSet(mv::ConnectMain(), this);
        ds->setObjectName(name);
        ds->setSql(sql);
        return ds;
    };
    DSet_Edit = dataSet(u"DSet_Edit"_s, desc_.listSql());
    DSet_Edit->setUpdateTable(desc_.headerTable, desc_.keyField);
    // A long voucher list shows its first rows while the others are read as the grid asks.
    DSet_Edit->setFetchChunk(1000);
    // DSet_Content and QueryID are the engine's own data sets, only referred to here, so both stay
    // null until the engine exists and must not be replaced or deleted by the form.
    engine_ = new VoucherEngine(desc_, mv::ConnectMain(), this);
    DSet_Content = engine_->headerWriter();
    QueryID = engine_->numberQuery();
    DSet_Detail = dataSet(u"DSet_Detail"_s, desc_.linesSql());
    DSet_Detail->setUpdateTable(desc_.lineTable, desc_.lineKeyField);
    DSet_Type = dataSet(desc_.typeListName, u"select * from "_s + desc_.typeTable + u" order by Sequence"_s);
    DSet_WareHouse = dataSet(u"DSet_WareHouse"_s, u"select * from sal_tWareHouse order by Sequence"_s);
    DSet_BalanceMode = dataSet(u"DSet_BalanceMode"_s, u"select * from sal_tBalanceMode order by Sequence"_s);
    DSet_Party = dataSet(desc_.partyListName, PartyKindOf(desc_.party).listSql());
    // Ledgers without customer contact fields leave DSet_GetCustomer null, so code that uses it
    // has to test the descriptor flag or the pointer first. CustomerKeyID must be bound before the
    // query is opened.
    if (desc_.customerContact)
        DSet_GetCustomer = dataSet(u"DSet_GetCustomer"_s,
                                   u"select * from sal_tCustomer where OwnerType = 1 and CustomerKeyID = :CustomerKeyID"_s);
    // The lines: titles from the labels, the amount computed and stored on every post.
    const QString number = desc_.finished ? u"出厂编号"_s : u"原材料编号"_s;
    const QString name = desc_.finished ? u"成品名称"_s : u"原材料名称"_s;
    // In a finished-goods ledger ProductNumber and FactoryNumber carry the same title. That causes
    // no double column, since buildLineGrid shows FactoryNumber there and ProductNumber in the
    // other ledgers.
    const std::pair<QString, QString> labels[] = {
        {u"ProductNumber"_s, number},        {u"FactoryNumber"_s, u"出厂编号"_s},  {u"ProductName"_s, name},
        {u"ProductModel"_s, u"规格型号"_s}, {u"MeasureUnitName"_s, u"单位"_s}, {u"ProductAmount"_s, u"数量"_s},
        {desc_.unitPriceField, u"单价(元)"_s}, {u"Remark"_s, u"备注"_s},
    };
    for (const auto &[field, label] : labels) {
        mv::FieldDef def;
        def.name = field;
        def.label = label;
        // Quantity and unit price are decimals so that their product is not worked out in binary
        // floating point; the remaining fields are text.
        def.kind = field == u"ProductAmount"_s || field == desc_.unitPriceField ? mv::FieldKind::Decimal
                                                                                : mv::FieldKind::String;
        DSet_Detail->addField(def);
    }
    mv::FieldDef amount;
    amount.name = u"Cal_StockTotalPrice"_s;
    amount.label = u"金额(元)"_s;
    amount.kind = mv::FieldKind::Decimal;
    amount.calculated = true;
    DSet_Detail->addField(amount);
    // Both hooks are in place before the data set is opened, so the first rows read already get
    // their amount. The handlers ignore the data set passed in and work on DSet_Detail through the
    // form.
    DSet_Detail->calcFields = [this](mv::DataSet &) { DSet_DetailCalcFields(); };
    DSet_Detail->beforePost = [this](mv::DataSet &) { DSet_DetailBeforePost(); };
    // The header editors are bound to this buffer and not to DSet_Edit, so typing in the header
    // leaves the voucher list as it is until the header is saved.
    MT_Content = new mv::MemTable(this);
    MT_Content->setObjectName(u"MT_Content"_s);
}

// Builds the widgets from the top down: toolbar, splitter with pages above and lines below,
// floating legend, status bar. Most signals are connected at the end, when the widgets their
// handlers touch exist. It needs the data sets from buildLists and the base form's BarPM_MDI menu
// with its actions.
void TTaiZhang_Base_Form::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzP_Content_Btn = new QWidget(this);
    RzP_Content_Btn->setObjectName(u"RzP_Content_Btn"_s);
    RzP_Content_Btn->setFixedHeight(35);
    auto *strip = new QHBoxLayout(RzP_Content_Btn);
    strip->setContentsMargins(5, 0, 5, 0);
    strip->setSpacing(2);
    auto button = [this, strip](const QString &name, const QString &text, QStyle::StandardPixmap glyph) {
        auto *b = mv::addStripButton(RzP_Content_Btn, strip, name, text, style()->standardIcon(glyph));
        b->setToolTip(text);
        b->setAccessibleName(text);
        return b;
    };
    SpBt_Add = button(u"SpBt_Add"_s, u"新增"_s, QStyle::SP_FileIcon);
    SpB_Cancel = button(u"SpB_Cancel"_s, u"取消"_s, QStyle::SP_DialogCancelButton);
    SpBt_Save = button(u"SpBt_Save"_s, u"保存"_s, QStyle::SP_DialogSaveButton);
    SpBt_Print = button(u"SpBt_Print"_s, u"打印"_s, QStyle::SP_FileDialogContentsView);
    SpBt_Delete = button(u"SpBt_Delete"_s, u"删除"_s, QStyle::SP_TrashIcon);
    SpB_Prior = button(u"SpB_Prior"_s, u"上条"_s, QStyle::SP_ArrowUp);
    SpB_Next = button(u"SpB_Next"_s, u"下条"_s, QStyle::SP_ArrowDown);
    SpBt_Close = button(u"SpBt_Close"_s, u"退出"_s, QStyle::SP_DialogCloseButton);
    SpBt_Modify = button(u"SpBt_Modify"_s, u"修改"_s, QStyle::SP_FileDialogDetailedView);
    SpBt_Modify->hide();
    strip->addStretch(1);
    layout->addWidget(RzP_Content_Btn);

    RzPanel_Client = new QWidget(this);
    RzPanel_Client->setObjectName(u"RzPanel_Client"_s);
    auto *client = new QVBoxLayout(RzPanel_Client);
    client->setContentsMargins(0, 0, 0, 0);
    cxSplitter_Tools = new mv::Splitter(Qt::Vertical, RzPanel_Client);
    cxSplitter_Tools->setObjectName(u"cxSplitter_Tools"_s);
    // Dragging the handle can shrink a pane to its minimum size but cannot fold it away.
    cxSplitter_Tools->setChildrenCollapsible(false);
    client->addWidget(cxSplitter_Tools);
    // The stretch of 1 gives this area all the height that the 35-pixel toolbar leaves.
    layout->addWidget(RzPanel_Client, 1);

    RzPageControl_Content = new QTabWidget(cxSplitter_Tools);
    RzPageControl_Content->setObjectName(u"RzPageControl_Content"_s);
    // The font is read before the style sheet is applied and set again after it, so the tabs keep
    // their usual font and the sheet adds just the bold weight of the selected one.
    QFont tabFont = RzPageControl_Content->tabBar()->font();
    RzPageControl_Content->setStyleSheet(u"QTabBar::tab:selected { font-weight: bold; }"_s);
    RzPageControl_Content->tabBar()->setFont(tabFont);
    // Adds its own tab as its last step. Being called before the list's addTab makes the header
    // page the first tab, and so the one in front at the start.
    buildHeaderPage();

    TS_Browse = new QWidget;
    TS_Browse->setObjectName(u"TS_Browse"_s);
    auto *browse = new QVBoxLayout(TS_Browse);
    browse->setContentsMargins(2, 2, 2, 2);
    DBG_Edit = new mv::DataGrid(TS_Browse);
    DBG_Edit->setObjectName(u"DBG_Edit"_s);
    DBG_Edit->setAccessibleName(u"<"_s + desc_.caption + u"信息>列表"_s);
    DBG_Edit->setFont(songTi(15));
    DBG_Edit->horizontalHeader()->setFont(songTi(15));
    DBG_Edit->setDataSet(DSet_Edit);
    QList<mv::GridColumn> columns;
    for (const LedgerColumn &c : desc_.columns) {
        mv::GridColumn g;
        g.field = c.field;
        g.title = c.title;
        g.width = c.width;
        g.sortable = c.sortable;
        g.visible = c.visible;
        // The date column gets a day-only format, so a time of day stored with it does not show in
        // the list.
        if (c.field == desc_.dateField)
            g.displayFormat = u"yyyy-MM-dd"_s;
        columns << g;
    }
    DBG_Edit->setColumns(columns);
    // The list is for browsing and choosing a voucher; header values are edited on the other page
    // through MT_Content.
    DBG_Edit->setGridReadOnly(true);
    DBG_Edit->setSortMarking(true);
    DBG_Edit->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Edit->setFooterVisible(true);
    DBG_Edit->footer()->setFont(songTi(15, true));
    DBG_Edit->setRowColour([](int row, QColor &background, QColor &) {
        // Record numbers count from 1: odd records white, even ones cream.
        background = (row + 1) % 2 == 1 ? QColor(Qt::white) : StripeEven;
    });
    // Mouse presses on an item view arrive at its viewport, not at the grid itself. A filter on
    // DBG_Edit would miss the press that eventFilter records in pressRow_.
    DBG_Edit->viewport()->installEventFilter(this);
    browse->addWidget(DBG_Edit);
    RzPageControl_Content->addTab(TS_Browse, u"<"_s + desc_.caption + u"信息>列表"_s);
    cxSplitter_Tools->addWidget(RzPageControl_Content);

    RzP_Browse_Client = new QWidget(cxSplitter_Tools);
    RzP_Browse_Client->setObjectName(u"RzP_Browse_Client"_s);
    auto *lower = new QHBoxLayout(RzP_Browse_Client);
    lower->setContentsMargins(0, 0, 0, 0);
    RzPC_Browse = new QTabWidget(RzP_Browse_Client);
    RzPC_Browse->setObjectName(u"RzPC_Browse"_s);
    TabSheet_Edit = new QWidget;
    TabSheet_Edit->setObjectName(u"TabSheet_Edit"_s);
    auto *linesPage = new QVBoxLayout(TabSheet_Edit);
    linesPage->setContentsMargins(2, 2, 2, 2);
    // Creates DBG_Detail as a child of TabSheet_Edit, so it must come after that page is made and
    // before the grid is put into the page's layout.
    buildLineGrid();
    linesPage->addWidget(DBG_Detail);
    RzPC_Browse->addTab(TabSheet_Edit, desc_.lineTab);
    lower->addWidget(RzPC_Browse, 1);
    RzP_Btn = new QWidget(RzP_Browse_Client);
    RzP_Btn->setObjectName(u"RzP_Btn"_s);
    // The line buttons are 70 wide; with margins of 10 on both sides they fill these 90 pixels
    // exactly.
    RzP_Btn->setFixedWidth(90);
    auto *lineButtons = new QVBoxLayout(RzP_Btn);
    lineButtons->setContentsMargins(10, 10, 10, 10);
    auto lineButton = [this, lineButtons](const QString &name, const QString &text, const QString &hint,
                                          QStyle::StandardPixmap glyph) {
        auto *b = new QToolButton(RzP_Btn);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        // A button without a hint, such as the line save button, is announced by its text instead
        // of by an empty name.
        b->setAccessibleName(hint.isEmpty() ? text : hint);
        b->setIcon(style()->standardIcon(glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedSize(70, 25);
        b->setCursor(Qt::PointingHandCursor);
        // A click leaves the focus in the line grid, so the handlers cannot count on a focus
        // change having ended a cell edit; a value still being typed has to be posted explicitly.
        b->setFocusPolicy(Qt::NoFocus);
        lineButtons->addWidget(b);
        return b;
    };
    SpBt_Add_Detail = lineButton(u"SpBt_Add_Detail"_s, u"新增"_s, desc_.addHint, QStyle::SP_FileIcon);
    SpBt_Delete_Detail = lineButton(u"SpBt_Delete_Detail"_s, u"删除"_s, desc_.deleteHint, QStyle::SP_TrashIcon);
    SpBt_Save_Detail = lineButton(u"SpBt_Save_Detail"_s, u"保存"_s, {}, QStyle::SP_DialogSaveButton);
    SpBt_Save_Detail->hide();
    lineButtons->addStretch(1);
    connect(SpBt_Add_Detail, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_Add_DetailClick);
    connect(SpBt_Delete_Detail, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_Delete_DetailClick);
    connect(SpBt_Save_Detail, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_Save_DetailClick);
    // The menu entries run the same handlers as the two buttons, so a change to the add or delete
    // command applies to both ways in.
    connect(BarBt_Add_Edit, &QAction::triggered, this, &TTaiZhang_Base_Form::SpBt_Add_DetailClick);
    connect(BarBt_Del_Edit, &QAction::triggered, this, &TTaiZhang_Base_Form::SpBt_Delete_DetailClick);
    lower->addWidget(RzP_Btn);
    cxSplitter_Tools->addWidget(RzP_Browse_Client);
    // Extra height goes to the upper pane when the window grows, and the lines panel keeps its
    // height. On the header page RzPanel_ClientResize then sets the split anew.
    cxSplitter_Tools->setStretchFactor(0, 1);
    cxSplitter_Tools->setStretchFactor(1, 0);

    // The legend floats over the client area at the top right.
    RzP_Bottom = new QWidget(RzPanel_Client);
    RzP_Bottom->setObjectName(u"RzP_Bottom"_s);
    // The legend lies over the row of page tabs, so it lets mouse events through; otherwise tabs
    // and widgets beneath it could not be clicked. It belongs to no layout, and
    // RzPanel_ClientResize places it.
    RzP_Bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    RzP_Bottom->resize(360, 21);
    RzLab_Info = new QLabel(u"说明：灰色编辑框仅供查看，蓝色文字为必填信息。"_s, RzP_Bottom);
    RzLab_Info->setObjectName(u"RzLab_Info"_s);
    RzLab_Info->setAlignment(Qt::AlignCenter);
    RzLab_Info->setGeometry(0, 0, 360, 21);
    QPalette infoPal = RzLab_Info->palette();
    infoPal.setColor(QPalette::WindowText, Qt::blue);
    RzLab_Info->setPalette(infoPal);
    // The legend is a sibling of the splitter, which fills the same area, and must stay above it
    // to be seen.
    RzP_Bottom->raise();

    RzStatusBar_TaiZhang = new mv::PanelStatusBar(this);
    RzStatusBar_TaiZhang->setObjectName(u"RzStatusBar_TaiZhang"_s);
    RzStatusBar_TaiZhang->hide();
    layout->addWidget(RzStatusBar_TaiZhang);

    // Context menu of the line grid: the line commands, without 修改.
    BarPM_MDI->removeAction(BarBt_Modify_Edit);
    BarBt_Add_Edit->setText(desc_.menuAdd);
    BarBt_Add_Edit->setToolTip(desc_.menuAdd);
    BarBt_Add_Edit->setStatusTip(desc_.menuAdd);
    BarBt_Del_Edit->setText(desc_.menuDelete);
    BarBt_Del_Edit->setToolTip(desc_.menuDelete);
    BarBt_Del_Edit->setStatusTip(desc_.menuDelete);
    // Runs just before the menu appears, which lets BarPM_MDIPopup set the entries according to
    // the state at that moment.
    connect(BarPM_MDI, &QMenu::aboutToShow, this, &TTaiZhang_Base_Form::BarPM_MDIPopup);
    DBG_Detail->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates. Mapping it from the grid itself
    // would put the menu too high by the height of the column header.
    connect(DBG_Detail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { BarPM_MDI->popup(DBG_Detail->viewport()->mapToGlobal(pos)); });

    // These two widgets also change size without the form doing so, for instance when the splitter
    // moves, so their own resize events are watched besides the form's resizeEvent.
    RzPanel_Client->installEventFilter(this);
    RzP_Content->installEventFilter(this);
    // Connected after both tabs were added, because adding the first tab already emits
    // currentChanged and the handler needs both splitter panes in place.
    connect(RzPageControl_Content, &QTabWidget::currentChanged, this,
            &TTaiZhang_Base_Form::RzPageControl_ContentChange);
    connect(cxSplitter_Tools, &QSplitter::splitterMoved, this, &TTaiZhang_Base_Form::FormResize);

    connect(SpBt_Add, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_AddClick);
    connect(SpB_Cancel, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpB_CancelClick);
    connect(SpBt_Save, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_SaveClick);
    connect(SpBt_Print, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_PrintClick);
    connect(SpBt_Delete, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_DeleteClick);
    connect(SpB_Prior, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpB_PriorClick);
    connect(SpB_Next, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpB_NextClick);
    connect(SpBt_Close, &QToolButton::clicked, this, &TTaiZhang_Base_Form::SpBt_CloseClick);
    connect(DBG_Edit, &QAbstractItemView::clicked, this, &TTaiZhang_Base_Form::DBG_EditCellClick);
    connect(DBG_Edit, &mv::DataGrid::sortMarkingChanged, this, &TTaiZhang_Base_Form::DBG_EditSortMarkingChanged);
    // Connected last, so changes signalled while the editors were being bound do not reach the
    // handler.
    connect(MT_Content, &mv::DataSet::fieldChanged, this, &TTaiZhang_Base_Form::DS_ContentDataChange);
}

// Works in passes over the descriptor's fields: the first creates the labels and editors panel by
// panel, the second fetches the editors back by name, stores the ones the form uses in its members
// and connects the combos. The Enter chain follows. A member whose kind of field the ledger lacks
// stays null.
void TTaiZhang_Base_Form::buildHeaderPage()
{
    RzTabSheet_Content = new QWidget;
    RzTabSheet_Content->setObjectName(u"RzTabSheet_Content"_s);
    auto *page = new QVBoxLayout(RzTabSheet_Content);
    page->setContentsMargins(0, 0, 0, 0);
    RzP_Content = new QWidget(RzTabSheet_Content);
    RzP_Content->setObjectName(u"RzP_Content"_s);
    // The three panels inside are placed by FormResize and not by a layout, so they give this
    // widget no size of their own. The minimum height keeps the fields visible, and the stretch
    // below takes the rest of the page.
    RzP_Content->setMinimumHeight(HeaderHeight);
    page->addWidget(RzP_Content);
    page->addStretch(1);
    RzP_Content1 = new QWidget(RzP_Content);
    RzP_Content1->setObjectName(u"RzP_Content1"_s);
    RzP_Content2 = new QWidget(RzP_Content);
    RzP_Content2->setObjectName(u"RzP_Content2"_s);
    RzP_Content3 = new QWidget(RzP_Content);
    RzP_Content3->setObjectName(u"RzP_Content3"_s);
    QWidget *panels[] = {RzP_Content1, RzP_Content2, RzP_Content3};

    mv::FieldLayoutStyle style;
    style.columnLeft = {LabelLeft};
    style.top = RowTop;
    style.rowPitch = RowPitch;
    style.labelWidth = LabelWidth;
    // The layout wants the distance from the label's left edge: 94 - 8 = 86.
    style.editorOffset = EditorLeft - LabelLeft;
    style.editorHeight = EditorHeight;
    style.labelFont = songTi(15);
    layout_ = new mv::FieldLayout(this, MT_Content, style);
    const PartyKindInfo &party = PartyKindOf(desc_.party);
    // A field is created only if its panel is 0, 1 or 2. The pass further down uses the editor of
    // each descriptor field without a null test, so a descriptor must not hold another panel
    // number.
    for (int panel = 0; panel < 3; ++panel) {
        QList<mv::FieldRow> rows;
        for (const HeaderField &f : desc_.fields) {
            if (f.panel != panel)
                continue;
            mv::FieldRow r;
            r.name = f.editor;
            r.field = f.field;
            r.label = f.label;
            r.required = f.required;
            r.row = f.row;
            r.maxLength = f.size;
            r.hidden = f.hidden;
            // Takes what follows the first underscore of the editor's name: cxDBTxt_DanHao gives
            // RzLab_DanHao, DBLCB_WareHouse gives RzLab_WareHouse. Editors without a distinct part
            // after the underscore would end up with equal label names.
            r.labelName = u"RzLab_"_s + f.editor.section(u'_', 1);
            switch (f.kind) {
            case HeaderEditor::Text:
                r.kind = mv::EditorKind::Text;
                break;
            case HeaderEditor::Date:
                r.kind = mv::EditorKind::Date;
                break;
            case HeaderEditor::TypeCombo:
                r.kind = mv::EditorKind::Lookup;
                r.lookup = {DSet_Type, desc_.typeKeyField, desc_.typeNameField, desc_.typeNameField};
                break;
            case HeaderEditor::BalanceModeCombo:
                r.kind = mv::EditorKind::Lookup;
                r.lookup = {DSet_BalanceMode, u"BalanceModeKeyID"_s, u"BalanceModeName"_s, u"BalanceModeName"_s};
                break;
            case HeaderEditor::WareHouseCombo:
                r.kind = mv::EditorKind::LookupTyping;
                r.lookup = {DSet_WareHouse, u"WareHouseKeyID"_s, u"WareHouseName"_s, u"WareHouseName"_s};
                break;
            case HeaderEditor::PartyCombo:
                r.kind = mv::EditorKind::LookupTyping;
                // The last two names differ here, unlike in the other combos: the party list's own
                // name column is UnitName, while the ledger's field for it comes from the
                // descriptor.
                r.lookup = {DSet_Party, party.keyField, u"UnitName"_s, desc_.partyNameField};
                r.buttonName = desc_.partyButton;
                r.buttonHint = u"选择供应商"_s;
                break;
            }
            rows << r;
        }
        layout_->addRows(panels[panel], rows);
    }

    for (const HeaderField &f : desc_.fields) {
        QWidget *editor = layout_->editor(f.editor);
        editor->setAccessibleName(ChineseCharsOnly(f.label));
        editors_ << editor;
        // Null for the text and date editors, which is how they skip the combo wiring after the
        // switch. The static casts below rely on the first pass having created the editor kind
        // that belongs to f.kind.
        auto *combo = qobject_cast<mv::DBLookupComboBox *>(editor);
        switch (f.kind) {
        case HeaderEditor::Text:
            // Of the text editors only the voucher number gets a member; the others are reached by
            // name through headerEditor.
            if (f.field == desc_.numberField)
                cxDBTxt_DanHao = static_cast<mv::DBTextEdit *>(editor);
            break;
        case HeaderEditor::Date:
            DateEditor = static_cast<mv::DBDateEdit *>(editor);
            DateEditor->setCalendarPopup(false);
            break;
        case HeaderEditor::TypeCombo:
            TypeCombo = combo;
            break;
        case HeaderEditor::BalanceModeCombo:
            cxDBLCB_BalanceMode = combo;
            break;
        case HeaderEditor::WareHouseCombo:
            DBLCB_WareHouse = combo;
            break;
        case HeaderEditor::PartyCombo:
            PartyCombo = combo;
            // Found under the same descriptor name that the first pass gave the row as buttonName;
            // the two must stay equal.
            PartyButton = layout_->button(desc_.partyButton);
            connect(PartyButton, &QToolButton::clicked, this, &TTaiZhang_Base_Form::PartyButtonClick);
            break;
        }
        if (combo) {
            // QComboBox emits activated for a choice by the user and not for a change made by
            // code, so loading a voucher into the buffer does not run comboPicked. The textEdited
            // signal used below behaves the same way.
            connect(combo, &QComboBox::activated, this, [this, combo] { comboPicked(combo); });
            if (combo->isEditable()) {
                // By default Enter in an editable combo adds the typed text as a new item, which
                // would put entries into the list that have no record behind them.
                combo->setInsertPolicy(QComboBox::NoInsert);
                // Typing the whole name of an entry picks it, as choosing it from the list does.
                connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] {
                    // While the text is still part of a name the key is blank and the keystroke is
                    // passed over, so comboPicked does not run with nothing chosen.
                    if (!isBlankValue(combo->keyValue()))
                        comboPicked(combo);
                });
            }
        }
    }

    // Enter walks the header editors; an editor the lines lock hands on to the link's fallback.
    auto *chain = new mv::EnterChain(this);
    // Needs the editors of both ends to exist, hence its place after the passes above. An empty
    // fallback name is passed as null, leaving that link with no second target.
    for (const EnterStep &step : desc_.enterChain)
        chain->link(layout_->editor(step.from), layout_->editor(step.to),
                    step.fallback.isEmpty() ? nullptr : layout_->editor(step.fallback));
    chain->colourFocus(QColor(255, 255, 0));
    RzPageControl_Content->addTab(RzTabSheet_Content, u"<"_s + desc_.caption + u"信息>内容"_s);
}

// Sets up the line grid: columns, the check on typed values and the footer. It reads the fields
// defined in buildLists, both for the column titles, which are not set here, and for the lookups
// by name in the check.
void TTaiZhang_Base_Form::buildLineGrid()
{
    DBG_Detail = new mv::DataGrid(TabSheet_Edit);
    DBG_Detail->setObjectName(u"DBG_Detail"_s);
    DBG_Detail->setAccessibleName(desc_.finished ? u"成品列表"_s : u"原材料列表"_s);
    DBG_Detail->setFont(songTi(15));
    DBG_Detail->horizontalHeader()->setFont(songTi(15));
    DBG_Detail->setDataSet(DSet_Detail);
    DBG_Detail->setSortMarking(false);
    // Lines come only through the add command: the grid edits and deletes, never inserts.
    DBG_Detail->setAllowedOperations(mv::DataGrid::Operation::Edit | mv::DataGrid::Operation::Delete);
    // Read-only cells are shaded; a blue title marks a value the user fills in.
    const bool stockIn = desc_.unitPriceField == u"StockUnitPrice"_s;
    // Shading follows readOnly, while the blue title is a separate choice. The unit price can thus
    // be edited in all ledgers but has a blue title only where its field is StockUnitPrice.
    const auto column = [](const QString &field, int width, bool readOnly, bool blueTitle = false) {
        mv::GridColumn g;
        g.field = field;
        g.width = width;
        g.readOnly = readOnly;
        if (readOnly)
            g.background = QColor(227, 232, 242);
        if (blueTitle)
            g.titleColour = QColor(Qt::blue);
        return g;
    };
    // The factory number of finished goods can be edited in the line, whereas the product number
    // in the other ledgers is read-only, hence the negated flag. This column also carries the
    // caption of the totals row.
    mv::GridColumn first = column(desc_.finished ? u"FactoryNumber"_s : u"ProductNumber"_s, 100, !desc_.finished);
    first.footer = mv::GridColumn::Footer::Text;
    first.footerText = u"合 计"_s;
    first.footerAlignment = Qt::AlignCenter;
    mv::GridColumn unit = column(u"MeasureUnitName"_s, 50, true);
    unit.alignment = Qt::AlignCenter;
    mv::GridColumn quantity = column(u"ProductAmount"_s, 60, false, true);
    quantity.footer = mv::GridColumn::Footer::Sum;
    // Read-only because the amount is calculated from quantity and price; the footer adds up the
    // calculated values.
    mv::GridColumn total = column(u"Cal_StockTotalPrice"_s, 100, true);
    total.footer = mv::GridColumn::Footer::Sum;
    total.bold = true;
    DBG_Detail->setColumns({first, column(u"ProductName"_s, 200, true), column(u"ProductModel"_s, 150, true), unit,
                            quantity, column(desc_.unitPriceField, 80, false, stockIn), total,
                            column(u"Remark"_s, 200, false, stockIn)});
    // A quantity or price whose line amount the amount column cannot keep is refused as typed.
    DBG_Detail->dataModel()->checkEntry = [this](int row, int field, const QVariant &value) {
        const QString name = DSet_Detail->field(field).name;
        // The check concerns the two factors of the amount. An entry in another column returns at
        // once and is accepted.
        const bool quantity = name.compare(u"ProductAmount"_s, Qt::CaseInsensitive) == 0;
        if (!quantity && name.compare(desc_.unitPriceField, Qt::CaseInsensitive) != 0)
            return;
        // The typed value is not in the row yet, so the amount to test is the typed factor times
        // the other factor as the row holds it now.
        const QVariant other = DSet_Detail->value(row, DSet_Detail->fieldIndex(quantity ? desc_.unitPriceField
                                                                                        : u"ProductAmount"_s));
        bool ok = false;
        const mv::Decimal typed = mv::Decimal::fromVariant(value, &ok);
        // Text that is no number is not judged here, and with the other factor blank there is no
        // amount to test. The check then happens when that second factor is typed.
        if (!ok || isBlankValue(other))
            return;
        if (!VoucherEngine::lineAmountFits(typed, mv::Decimal::fromVariant(other)))
            throw mv::UserError(mv::amountLimitText());
        // A database that keeps numbers as binary doubles keeps the amount to so many digits.
        const int limit = DSet_Detail->connection().decimalDigitLimit();
        // A limit of 0 or less means the database sets none. The digits are counted on the amount
        // rounded to two places: 12345.67 times 3 is 37037.01, seven digits, which a limit of 6
        // would refuse and a limit of 7 accept.
        if (limit > 0 && mv::Decimal::mulRound(typed, mv::Decimal::fromVariant(other), 2).significantDigits() > limit)
            throw mv::UserError(u"金额超出范围：此数据库的数值最多保存 %1 位有效数字。"_s.arg(limit));
    };
    DBG_Detail->setFooterVisible(true);
    DBG_Detail->footer()->setFont(songTi(15, true));
    // A line deleted through the grid itself frees the warehouse and party as the command does.
    connect(DSet_Detail, &mv::DataSet::rowRemoved, this, [this] { applyLineLocks(); });
}

// Usable only after buildHeaderPage has created layout_.
QWidget *TTaiZhang_Base_Form::headerEditor(const QString &objectName) const
{
    return layout_->editor(objectName);
}

// Expects the name of the editor, such as cxDBTxt_DanHao, and not the RzLab_ name of the label
// itself.
QLabel *TTaiZhang_Base_Form::headerLabel(const QString &editorName) const
{
    return layout_->label(editorName);
}

// ---------------------------------------------------------------- keyboard and sizes

void TTaiZhang_Base_Form::resizeEvent(QResizeEvent *event)
{
    TBase_MDI_Form::resizeEvent(event);
    FormResize();
}

// Observes events and passes them on to the base form, so none is swallowed here. DBG_Edit is read
// for each filtered event, so it must exist before this form is installed as a filter on anything.
bool TTaiZhang_Base_Form::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the press before the grid does, so recNo is still the record that was
    // current before the click, not the row under the mouse. That lets the click that follows be
    // compared with the earlier position.
    if (watched == DBG_Edit->viewport() && event->type() == QEvent::MouseButtonPress)
        pressRow_ = DSet_Edit->recNo();
    else if (watched == RzPanel_Client && event->type() == QEvent::Resize)
        RzPanel_ClientResize();
    else if (watched == RzP_Content && event->type() == QEvent::Resize)
        FormResize();
    return TBase_MDI_Form::eventFilter(watched, event);
}

// Splits the header into three columns and gives the middle one what the division leaves over. A
// width of 1000 makes the sides 333 and the middle 334, with the third starting at 667. Editors
// get 333 - 120 = 213, so they end at 94 + 213 = 307 and leave 26 pixels free at the right of
// their panel. The header page must be built before the first call.
void TTaiZhang_Base_Form::FormResize()
{
    const int total = RzP_Content->width();
    const int side = total / 3;
    const int h = RzP_Content->height();
    RzP_Content1->setGeometry(0, 0, side, h);
    RzP_Content2->setGeometry(side, 0, total - 2 * side, h);
    RzP_Content3->setGeometry(total - side, 0, side, h);
    SetEditorWidths(side - 120);
}

// A narrow window makes the requested width negative, for example 300 / 3 - 120 = -20, which
// becomes 0 here.
void TTaiZhang_Base_Form::SetEditorWidths(int w)
{
    layout_->setEditorWidths(std::max(w, 0));
}

void TTaiZhang_Base_Form::RzPageControl_ContentChange()
{
    const int total = cxSplitter_Tools->height() - cxSplitter_Tools->handleWidth();
    const int lines = RzPageControl_Content->currentWidget() == RzTabSheet_Content
                          ? RzPanel_Client->height() - LinesGap
                          : LinesOnListPage;
    // The inner max is needed because std::clamp is undefined when its upper bound lies below the
    // lower one, as it would before the splitter has a height. A client lower than LinesGap gives
    // a negative value, which becomes 0.
    const int h = std::clamp(lines, 0, std::max(total, 0));
    cxSplitter_Tools->setSizes({total - h, h});
}

void TTaiZhang_Base_Form::RzPanel_ClientResize()
{
    // Only the header page has its split recomputed on a resize. On the list page the position the
    // user dragged the splitter to is left alone until the page changes.
    if (RzPageControl_Content->currentWidget() == RzTabSheet_Content)
        RzPageControl_ContentChange();
    const QRect lines = RzP_Browse_Client->geometry();
    // The geometry is relative to the splitter, but the legend is a child of RzPanel_Client, so
    // the point is mapped there first. QRect's right edge is the last pixel inside, hence the + 1
    // below: with right at 999 and a width of 360 the legend starts at 640 and ends at 999.
    const int right = cxSplitter_Tools->mapTo(RzPanel_Client, lines.topRight()).x();
    RzP_Bottom->move(right - RzP_Bottom->width() + 1, 6);
    RzP_Bottom->raise();
}

/*
 * Shows a category tree beside a product list and returns the keys of the rows the user ticks.
 * Picking a category or searching swaps the SQL of one shared data set and reopens it through
 * openList, which also drops the old choice. The grid's row selection is the choice itself: the
 * tick boxes are painted from it and clicks on them toggle it. A second view laid over the grid
 * keeps the tick column in place while the rest scrolls sideways. RunProductChooser runs the form
 * and passes the keys on.
 */
#include "Choose_Product_Base_Frm.h"

#include "platform/widgets/ErrorReport.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogRunner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The tick box of the multiple choice: ticked exactly when the row is chosen.
class TickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell background, then a centred check box whose state comes from the row's
    // selection and not from the field's value. The cell's text and its own check indicator are
    // removed first, or they would show beside the box.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled
                    | ((option.state & QStyle::State_Selected) ? QStyle::State_On : QStyle::State_Off);
        const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w);
        box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, r.size(), option.rect);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
    }
};

} // namespace

// ================================================================ TProductChoose_Form

TProductChoose_Form::TProductChoose_Form(const TProductChooseDesc &desc, QString &chosenKeys, QWidget *parent)
    : TProductChoose_Form(desc, parent)
{
    // Keeps the address, not a copy, so the caller's string must outlive the form.
    chosenKeys_ = &chosenKeys;
}

TProductChoose_Form::TProductChoose_Form(const TProductChooseDesc &desc, QWidget *parent)
    : TProductCatalog_Form(desc, parent), desc_(desc)
{
    setMinimumSize(800, 600);
    resize(900, 640);

    // A first SQL for the data set; the routines that load the list set their own before opening
    // it.
    DS_ProductInfo->setSql(desc_.allItemsSql);
    mv::FieldDef selected;
    selected.name = u"selected"_s;
    selected.kind = mv::FieldKind::Boolean;
    selected.label = u"选择"_s;
    // Gives the grid a column to carry the tick box. Ticking a row changes the selection and
    // writes nothing to this field.
    selected.calculated = true;
    DS_ProductInfo->addField(selected);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QFrame(this);
    top->setObjectName(u"RzPanel_Top"_s);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(10, 6, 10, 6);
    auto *findLabel = new QLabel(u"查询："_s, top);
    RzEd_DingWei = new QLineEdit(top);
    RzEd_DingWei->setObjectName(u"RzEd_DingWei"_s);
    RzEd_DingWei->setMaxLength(50);
    QFont findFont(u"宋体"_s);
    findFont.setPixelSize(16);
    RzEd_DingWei->setFont(findFont);
    RzEd_DingWei->setFixedWidth(200);
    findLabel->setBuddy(RzEd_DingWei);
    Btn_Find = new QPushButton(u"查询"_s, top);
    Btn_Find->setObjectName(u"Btn_Find"_s);
    RzBt_Ok = new QPushButton(u"选定"_s, top);
    RzBt_Ok->setObjectName(u"RzBt_Ok"_s);
    RzBt_Cancel = new QPushButton(u"取消"_s, top);
    RzBt_Cancel->setObjectName(u"RzBt_Cancel"_s);
    for (QPushButton *b : {Btn_Find, RzBt_Ok, RzBt_Cancel}) {
        // Keeps Enter in the search box from pressing one of these buttons as the dialog's
        // automatic default.
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }
    topLayout->addWidget(findLabel);
    topLayout->addWidget(RzEd_DingWei);
    topLayout->addWidget(Btn_Find);
    topLayout->addStretch(1);
    topLayout->addWidget(RzBt_Ok);
    topLayout->addWidget(RzBt_Cancel);
    outer->addWidget(top);

    buildCatalogPane(outer);
    QVBoxLayout *gridLayout = buildInfoPage(cxSplitter_Catalog);
    DBG_ProductInfo->setGridReadOnly(true);
    DBG_ProductInfo->setSortMarking(false);
    // Several rows can be selected at once, and the selected rows are the chosen products.
    DBG_ProductInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBG_ProductInfo->setWordWrap(true);
    QFont titleFont(u"宋体"_s);
    titleFont.setPixelSize(15);
    DBG_ProductInfo->horizontalHeader()->setFont(titleFont);
    DBG_ProductInfo->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBG_ProductInfo->setDataSet(DS_ProductInfo);
    // Column widths are described in characters and measured by the digit 0 in the grid's font:
    // with a digit 8 pixels wide, a column of 15 characters gets 15 * 8 + 10 = 130 pixels.
    const int charWidth = DBG_ProductInfo->fontMetrics().horizontalAdvance(u'0');
    QList<mv::GridColumn> columns;
    for (const auto &[column, chars] : std::as_const(desc_.columns)) {
        mv::GridColumn c = column;
        c.width = chars * charWidth + 10;
        columns << c;
    }
    DBG_ProductInfo->setColumns(columns);
    // Column 0 is taken to be the tick column here, in the overlay and in eventFilter, so a
    // description has to list it first.
    DBG_ProductInfo->setItemDelegateForColumn(0, new TickDelegate(DBG_ProductInfo));
    DBG_ProductInfo->viewport()->installEventFilter(this);
    // Comes after the data set and columns are in place, because the overlay borrows the grid's
    // model, selection model, header font and row height.
    makeFixedColumn();
    gridLayout->addWidget(DBG_ProductInfo);
    RzStatusBar_Choose = placePanes(RzPageControl_Info, {254, 630}, outer, u"RzStatusBar_Choose"_s);

    connect(RzTv_Catalog, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { mv::Guarded([&] { RzTv_CatalogChange(current); }); });
    connect(RzTv_Catalog, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mv::Guarded([&] { RzTv_CatalogContextPopup(pos); }); });
    connect(Btn_Find, &QPushButton::clicked, this, [this] { mv::Guarded([this] { Btn_FindClick(); }); });
    connect(RzBt_Ok, &QPushButton::clicked, this, &TProductChoose_Form::RzBt_OkClick);
    connect(RzBt_Cancel, &QPushButton::clicked, this, &TProductChoose_Form::RzBt_CancelClick);
    // Double-clicking a record confirms like the button does. A plain double click in the tick
    // column is consumed by eventFilter, so quick ticking does not close the dialog.
    connect(DBG_ProductInfo, &mv::DataGrid::recordDoubleClicked, this, &TProductChoose_Form::RzBt_OkClick);
}

TProductChoose_Form::~TProductChoose_Form() = default;

// Builds the overlay: a second table view, child of the grid, that shows column 0 alone. Sharing
// the selection model makes a tick in one view appear in the other without copying any state.
void TProductChoose_Form::makeFixedColumn()
{
    QTableView *fixed = new QTableView(DBG_ProductInfo);
    DBG_ProductInfo_Fixed = fixed;
    fixed->setObjectName(u"DBG_ProductInfo_Fixed"_s);
    fixed->setModel(DBG_ProductInfo->model());
    // Has to follow setModel, which gives the view a fresh selection model of its own.
    fixed->setSelectionModel(DBG_ProductInfo->selectionModel());
    fixed->setSelectionBehavior(QAbstractItemView::SelectRows);
    fixed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fixed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Leaves the keyboard focus with the main grid.
    fixed->setFocusPolicy(Qt::NoFocus);
    fixed->setFrameShape(QFrame::NoFrame);
    fixed->verticalHeader()->hide();
    fixed->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed->verticalHeader()->setDefaultSectionSize(DBG_ProductInfo->verticalHeader()->defaultSectionSize());
    fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed->horizontalHeader()->setFont(DBG_ProductInfo->horizontalHeader()->font());
    fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed->setVerticalScrollMode(DBG_ProductInfo->verticalScrollMode());
    fixed->setItemDelegateForColumn(0, new TickDelegate(fixed));
    // The overlay covers the grid's own tick cells, so clicks there arrive at this viewport. The
    // filter on the grid itself serves to follow its resizing.
    fixed->viewport()->installEventFilter(this);
    DBG_ProductInfo->installEventFilter(this);
    auto hideOthers = [this] {
        for (int c = 1; c < DBG_ProductInfo_Fixed->model()->columnCount(); ++c)
            DBG_ProductInfo_Fixed->setColumnHidden(c, true);
        placeFixedColumn();
    };
    // Columns that arrive with a reset or an insertion would show up in the overlay. These
    // connections are made after setModel, so the view's header has handled the change before the
    // columns are hidden.
    connect(fixed->model(), &QAbstractItemModel::modelReset, this, hideOthers);
    connect(fixed->model(), &QAbstractItemModel::columnsInserted, this, hideOthers);
    connect(DBG_ProductInfo->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFixedColumn(); });
    connect(DBG_ProductInfo->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeFixedColumn(); });
    // The two scroll bars drive each other. This does not loop, as valueChanged is emitted only
    // when the value really changes.
    connect(fixed->verticalScrollBar(), &QScrollBar::valueChanged, DBG_ProductInfo->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(DBG_ProductInfo->verticalScrollBar(), &QScrollBar::valueChanged, fixed->verticalScrollBar(),
            &QScrollBar::setValue);
    hideOthers();
}

// Fits the overlay exactly over the grid's first column and its header. It runs again whenever the
// grid's size, header or columns change.
void TProductChoose_Form::placeFixedColumn()
{
    QTableView *fixed = DBG_ProductInfo_Fixed;
    if (!fixed)
        return;
    const bool shown = !DBG_ProductInfo->isColumnHidden(0);
    // With the tick column hidden the overlay must go too, or it would cover the column that moves
    // into its place.
    fixed->setVisible(shown);
    if (!shown)
        return;
    fixed->setColumnWidth(0, DBG_ProductInfo->columnWidth(0));
    fixed->horizontalHeader()->setFixedHeight(DBG_ProductInfo->horizontalHeader()->height());
    // The overlay starts right of the frame and the row header and spans the column header plus
    // the rows. A frame of 1, a row header of 20, a column header of 24 and a viewport of 400
    // pixels give x = 21, y = 1 and height 424.
    const int left = DBG_ProductInfo->frameWidth() + DBG_ProductInfo->verticalHeader()->width();
    fixed->setGeometry(left, DBG_ProductInfo->frameWidth(), DBG_ProductInfo->columnWidth(0),
                       DBG_ProductInfo->viewport()->height() + DBG_ProductInfo->horizontalHeader()->height());
    // A new height can change the scroll range, so the position is copied over again to keep the
    // rows level.
    fixed->verticalScrollBar()->setValue(DBG_ProductInfo->verticalScrollBar()->value());
    fixed->raise();
}

// Shows or hides the tick column by writing the whole column list back with column 0 changed, then
// lets the overlay follow. Without columns it does nothing.
void TProductChoose_Form::setTickColumnVisible(bool visible)
{
    QList<mv::GridColumn> columns = DBG_ProductInfo->columns();
    if (columns.isEmpty())
        return;
    columns[0].visible = visible;
    DBG_ProductInfo->setColumns(columns);
    placeFixedColumn();
}

void TProductChoose_Form::FormShow()
{
    TBase_Form::FormShow();
    if (!treeLoaded_) {
        // Set before the load, so the tree is requested once per form, even if the load fails or
        // the form is shown again.
        treeLoaded_ = true;
        InitCatalogTree();
    }
}

// Common last step of the three list routines, which have closed the data set, cleared its
// parameters and set the SQL beforehand. The scope parameter is set here because clearParams has
// just removed it; an empty name means the list has no scope.
void TProductChoose_Form::openList()
{
    if (!desc_.scopeParam.isEmpty())
        DS_ProductInfo->setParam(desc_.scopeParam, scopeKey_);
    DS_ProductInfo->open();
    // A new list starts with nothing chosen.
    DBG_ProductInfo->selectionModel()->clearSelection();
}

void TProductChoose_Form::ShowAllProducts()
{
    DS_ProductInfo->close();
    // Drops the search patterns, which do not belong to this statement.
    DS_ProductInfo->clearParams();
    DS_ProductInfo->setSql(desc_.allItemsSql);
    openList();
}

void TProductChoose_Form::ShowSortProducts(QTreeWidgetItem *node)
{
    DS_ProductInfo->close();
    DS_ProductInfo->clearParams();
    // The key list becomes part of the SQL text through arg(), in place of the statement's
    // placeholder, and is not bound as a parameter.
    DS_ProductInfo->setSql(desc_.branchItemsSql.arg(GetSortKeyList(node)));
    openList();
}

void TProductChoose_Form::SearchProducts(const QString &text)
{
    DS_ProductInfo->close();
    DS_ProductInfo->clearParams();
    DS_ProductInfo->setSql(desc_.searchSql);
    // Finds the text anywhere in a value: "12" becomes "%12%" and matches "A123". Empty text gives
    // "%%", which matches any value that is not null. All search parameters get the same pattern,
    // whatever category is current.
    const QString pattern = u'%' + text + u'%';
    for (const QString &param : std::as_const(desc_.searchParams))
        DS_ProductInfo->setParam(param, pattern);
    openList();
}

void TProductChoose_Form::RzTv_CatalogChange(QTreeWidgetItem *node)
{
    // There is no current node when the tree is emptied; the list then stays as it is.
    if (!node)
        return;
    // The root stands for the whole catalogue, so it lists everything instead of one branch.
    if (!node->parent())
        ShowAllProducts();
    else
        ShowSortProducts(node);
}

void TProductChoose_Form::RzTv_CatalogContextPopup(const QPoint &pos)
{
    if (QTreeWidgetItem *node = RzTv_Catalog->itemAt(pos))
        RzTv_Catalog->setCurrentItem(node);
}

void TProductChoose_Form::Btn_FindClick()
{
    SearchProducts(RzEd_DingWei->text());
}

// Translates the selected grid rows into data set rows, dropping those that map to none. The
// selection's order depends on how rows were picked, so the result is sorted: ticking row 7 and
// then row 2 gives 2, 7.
QList<int> TProductChoose_Form::chosenRows() const
{
    QList<int> rows;
    const QModelIndexList selected = DBG_ProductInfo->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected) {
        const int r = DBG_ProductInfo->dataModel()->dataSetRow(index.row());
        if (r >= 0)
            rows << r;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Takes a data set row and maps it back to the grid; a row the grid does not show is ignored.
void TProductChoose_Form::toggleRow(int row)
{
    const int m = DBG_ProductInfo->dataModel()->modelRow(row);
    if (m < 0)
        return;
    const QModelIndex index = DBG_ProductInfo->dataModel()->index(m, 0);
    // The whole row is toggled because selectedRows(), which chosenRows relies on, reports only
    // fully selected rows. The current cell then moves with NoUpdate, leaving the other ticks
    // alone.
    DBG_ProductInfo->selectionModel()->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    DBG_ProductInfo->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

bool TProductChoose_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBG_ProductInfo && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeFixedColumn();
    // A single click on a tick box ticks or clears that row alone, keeping the other rows.
    QAbstractItemView *view = nullptr;
    if (watched == DBG_ProductInfo->viewport())
        view = DBG_ProductInfo;
    else if (DBG_ProductInfo_Fixed && watched == DBG_ProductInfo_Fixed->viewport())
        view = DBG_ProductInfo_Fixed;
    // The second press of a fast pair arrives as a double click, so both types are handled and two
    // quick clicks tick and clear the row.
    if (view && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view->indexAt(me->position().toPoint());
        // Clicks with Shift or Ctrl pass through, so the view's own range and single-row selection
        // still works in this column.
        if (me->button() == Qt::LeftButton && index.isValid() && index.column() == 0
            && !DBG_ProductInfo->isColumnHidden(0)
            && !(me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            toggleRow(DBG_ProductInfo->dataModel()->dataSetRow(index.row()));
            // Consumes the click; the view's normal handling would select this row and clear the
            // others.
            return true;
        }
    }
    return TBase_Form::eventFilter(watched, event);
}

// Collects the keys in list order and joins them, for example "3,8". Nothing chosen still accepts
// and leaves an empty string, which the caller receives just as it does after a cancel.
void TProductChoose_Form::RzBt_OkClick()
{
    DS_ProductInfo->disableControls();
    const int keyColumn = DS_ProductInfo->fieldIndex(desc_.itemKeyField);
    QStringList keys;
    for (int row : chosenRows())
        keys << DS_ProductInfo->value(row, keyColumn).toString();
    DS_ProductInfo->enableControls();
    if (chosenKeys_)
        *chosenKeys_ = keys.join(u',');
    accept();
}

void TProductChoose_Form::RzBt_CancelClick()
{
    // Empties the result before the dialog closes, so no earlier keys remain in the caller's
    // string.
    if (chosenKeys_)
        chosenKeys_->clear();
    reject();
}

// Takes ownership of the form and deletes it after the modal run. The string is cleared before the
// run and again after it, so no keys carry over to the next one.
QString RunProductChooser(TProductChoose_Form *form, QString &chosenKeys)
{
    chosenKeys.clear();
    // Becomes null if the form is destroyed during the run, which makes the delete below harmless.
    QPointer<TProductChoose_Form> guard = form;
    const int result = mv::DialogRunner::exec(guard);
    delete guard.data();
    // Reading after the delete works because the string belongs to the caller, not the form. The
    // result is tested too, so a dialog closed without the cancel button also returns empty.
    const QString keys = result == QDialog::Accepted ? chosenKeys : QString();
    chosenKeys.clear();
    return keys;
}

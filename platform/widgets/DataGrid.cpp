#include "DataGrid.h"

#include "Controls.h"
#include "DataEditors.h"
#include "GridCells.h"
#include "GridFooter.h"
#include "ErrorReport.h"
#include "Messages.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace mv {

using namespace Qt::StringLiterals;
using gridcells::isNullValue;
using gridcells::shownDef;

// ================================================================ editors of the grid's cells

namespace {

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QList<GridColumn> cols = grid_->columns();
        const GridColumn *col = index.column() < cols.size() ? &cols[index.column()] : nullptr;
        if (col && !col->pickList.isEmpty()) {
            auto *box = new QComboBox(parent);
            box->setEditable(true);
            box->addItems(col->pickList);
            box->setFrame(false);
            return box;
        }
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            const int fi = grid_->dataModel()->fieldOf(index.column());
            DataSet *ds = grid_->dataSet();
            if (ds && fi >= 0 && ds->field(fi).kind == FieldKind::String && ds->field(fi).size > 0) {
                le->setMaxLength(ds->field(fi).size);
                // A key beyond the field's size is refused where it is typed, not dropped.
                connect(le, &QLineEdit::inputRejected, le, [le] { refuseKey(le, lengthHint(le->maxLength())); });
            }
        }
        return w;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // Set as text and not by index, so that a value outside the pick list is shown as
            // well.
            box->setEditText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // Reads the text, which may have been typed and match no item.
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DataGrid *grid_;
};

} // namespace

// ================================================================ DataGrid

namespace {

// The row indicator's column. The table asks its header's size hint only to bound it by the
// header's minimum and maximum width; with the width fixed, as the grid keeps it, that hint would
// measure the titles of up to two hundred rows, again after every move of the current record
// (which retitles the rows), for a width that is known.
class RowIndicatorHeader : public QHeaderView {
public:
    explicit RowIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the table's own vertical header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (minimumWidth() == maximumWidth())
            return {maximumWidth(), defaultSectionSize()};
        return QHeaderView::sizeHint();
    }
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), model_(new DataSetModel(this)), footer_(nullptr)
{
    setVerticalHeader(new RowIndicatorHeader(this));
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(true);
    setWordWrap(false);

    QHeaderView *h = horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSectionsMovable(false);
    h->setSortIndicatorShown(false);
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setStretchLastSection(false);
    QHeaderView *v = verticalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(fontMetrics().height() + 8);
    v->setFixedWidth(20);
    v->setDefaultAlignment(Qt::AlignCenter);

    footer_ = new GridFooter(this);
    footer_->hide();

    model_->onError = [this](const std::exception &e) { reportError(e); };

    connect(h, &QHeaderView::sectionClicked, this, [this](int section) {
        const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
        setFocus(Qt::MouseFocusReason);
        clickTitle(section, ctrl);
    });
    // A double click on a title border fits the column to its contents: QTableView connects
    // QHeaderView::sectionHandleDoubleClicked to resizeColumnToContents itself.
    connect(h, &QHeaderView::sectionResized, this, [this] { footer_->update(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { footer_->update(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { placeFooter(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { footer_->update(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (readOnly_ && index.isValid())
            Q_EMIT recordDoubleClicked(model_->dataSetRow(index.row()));
    });
    // Whether a report of new rows adds them below the last row in sight; any other change of
    // the rows lays the view out whole.
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int) {
        const int bottom = rowAt(viewport()->height() - 1);
        appendedOutOfSight_ = bottom >= 0 && first > bottom && first == model_->rowCount();
    });
    const auto layOutWhole = [this] { appendedOutOfSight_ = false; };
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, layOutWhole);
    connect(model_, &QAbstractItemModel::layoutAboutToBeChanged, this, layOutWhole);
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, layOutWhole);
    // The scroll bar taken to its end waits for the last row, then shows it.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        QScrollBar *bar = verticalScrollBar();
        const bool atEnd = action == QAbstractSlider::SliderToMaximum
                           || (action == QAbstractSlider::SliderMove && bar->sliderPosition() >= bar->maximum());
        DataSet *ds = dataSet();
        scrollToEnd_ = atEnd && ds && ds->canFetchMore();
        if (scrollToEnd_)
            awaitLastRow();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::dataChangedInSet);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::dataChangedInSet);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::dataChangedInSet);
    connect(model_, &QAbstractItemModel::dataChanged, this, &DataGrid::dataChangedInSet);
}

DataGrid::~DataGrid()
{
    for (const QMetaObject::Connection &c : std::as_const(dsConns_))
        disconnect(c);
    detachFromChildren(this);
}

void DataGrid::setDataSet(DataSet *ds)
{
    for (const QMetaObject::Connection &c : std::as_const(dsConns_))
        disconnect(c);
    dsConns_.clear();
    model_->setDataSet(ds);
    if (ds) {
        dsConns_ << connect(ds, &DataSet::afterScroll, this, &DataGrid::syncFromDataSet);
        dsConns_ << connect(ds, &DataSet::rowsReset, this, [this] {
            applyWidths();
            syncFromDataSet();
            readOn();
        });
        dsConns_ << connect(ds, &DataSet::allRowsFetched, this, &DataGrid::allRead);
        dsConns_ << connect(ds, &DataSet::readFailed, this, &DataGrid::readFailed);
        // Keys held for the last row of a dataset that goes away are not held for ever.
        dsConns_ << connect(ds, &QObject::destroyed, this, &DataGrid::allRead);
        dsConns_ << connect(ds, &DataSet::rowInserted, this, &DataGrid::syncFromDataSet);
        dsConns_ << connect(ds, &DataSet::rowRemoved, this, &DataGrid::syncFromDataSet);
        // Whether a new record holds more than its insert defaults (set before its first scroll).
        dsConns_ << connect(ds, &DataSet::stateChanged, this, [this](DataSet::State s) {
            if (s == DataSet::State::Insert) {
                newRowFresh_ = true;
                newRowTouched_ = false;
            }
        });
        dsConns_ << connect(ds, &DataSet::afterScroll, this, [this] { newRowFresh_ = false; });
        dsConns_ << connect(ds, &DataSet::fieldChanged, this, [this, ds] {
            if (ds->state() == DataSet::State::Insert && !newRowFresh_)
                newRowTouched_ = true;
        });
    }
    applyWidths();
    syncFromDataSet();
    readOn();
}

// ---------------------------------------------------------------- reading the rest

void DataGrid::readOn()
{
    DataSet *ds = dataSet();
    showIncomplete(ds && ds->isIncomplete());
    // A move waiting for rows of a result that is gone moves in the new one.
    if (!ds || !ds->canFetchMore())
        allRead();
    else
        ds->fetchInBackground();
}

void DataGrid::allRead()
{
    footer_->invalidate();
    if (scrollToEnd_) {
        scrollToEnd_ = false;
        // After the scroll bar's own move, which may still be under way (its end read at once).
        QTimer::singleShot(0, this, [this] {
            executeDelayedItemsLayout();
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        });
    }
    // The keys typed while the rest was read, the move to the last row first, as if typed now.
    std::vector<std::unique_ptr<QKeyEvent>> held;
    held.swap(heldKeys_);
    for (const std::unique_ptr<QKeyEvent> &e : held) {
        QWidget *to = QApplication::focusWidget();
        QCoreApplication::sendEvent(to ? to : this, e.get());
    }
}

void DataGrid::readFailed(const DbError &error, bool thrown)
{
    showIncomplete(true);
    // The caller of the read that failed reports it; a failure of the background read has no caller.
    if (!thrown)
        ErrorReport::failed(error, OperationFailedText);
    allRead();
}

void DataGrid::awaitLastRow()
{
    DataSet *ds = dataSet();
    if (ds && ds->canFetchMore())
        ds->fetchInBackground();
    else
        allRead();
}

void DataGrid::showIncomplete(bool on)
{
    if (!on) {
        if (notice_ && notice_->text() == noticeText_)
            notice_->setText(noticeBefore_);
        notice_ = nullptr;
        return;
    }
    if (notice_)
        return;
    // The status bar nearest the grid: of its window, else of the window around that.
    for (QWidget *w = parentWidget(); w && !notice_; w = w->parentWidget()) {
        for (PanelStatusBar *bar : w->findChildren<PanelStatusBar *>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isHidden() && bar->panelCount() > 0) {
                notice_ = bar->panel(bar->panelCount() > 1 ? 1 : 0);
                break;
            }
        }
    }
    if (!notice_)
        return;
    noticeBefore_ = notice_->text();
    // A panel with a title of its own ("提示信息：") keeps it.
    noticeText_ = (noticeBefore_.endsWith(u'：') ? noticeBefore_ : QString()) + IncompleteListText;
    notice_->setText(noticeText_);
}

void DataGrid::doItemsLayout()
{
    // Rows added below the last one in sight change the scroll bar only: the rows shown stay.
    if (appendedOutOfSight_) {
        appendedOutOfSight_ = false;
        updateGeometries();
        return;
    }
    QTableView::doItemsLayout();
}

DataSet *DataGrid::dataSet() const
{
    return model_->dataSet();
}

// Keeps the order: the model gets the columns first, then widths and visibility are applied, then
// the current cell is placed in a visible column.
void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    model_->setColumns(columns);
    applyWidths();
    syncFromDataSet();
}

QList<GridColumn> DataGrid::columns() const
{
    return model_->columns();
}

// Field names are compared without regard to case; the first match wins and -1 means there is
// none.
int DataGrid::columnOf(const QString &field) const
{
    const QList<GridColumn> &cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void DataGrid::setAllowedOperations(Operations ops)
{
    ops_ = ops;
    // Read-only here means that existing cells cannot be edited. Inserting and deleting are
    // separate permissions, tested when their keys are pressed.
    readOnly_ = !ops.testFlag(Operation::Edit);
    model_->setReadOnly(readOnly_);
    setEditTriggers(readOnly_ ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    viewport()->update();
}

void DataGrid::setGridReadOnly(bool readOnly)
{
    setAllowedOperations(readOnly ? Operations() : Operation::Insert | Operation::Edit | Operation::Delete);
}

// True while the new record holds nothing beyond its insert defaults, which means it can be thrown
// away without losing input.
bool DataGrid::isUntouchedNewRow() const
{
    const DataSet *ds = dataSet();
    return ds && ds->state() == DataSet::State::Insert && !newRowTouched_;
}

// `target` is a record number counted after the new row has gone. It is clamped, so a target past
// the end leads to the last record, and an empty dataset needs no move.
void DataGrid::dropNewRow(int target)
{
    DataSet *ds = dataSet();
    if (!ds)
        return;
    guarded([ds, target] {
        ds->cancel();
        if (!ds->isEmpty())
            ds->moveTo(std::clamp(target, 0, ds->recordCount() - 1));
    });
}

void DataGrid::deleteCurrentRow()
{
    DataSet *ds = dataSet();
    if (!ds || ds->isEmpty())
        return;
    MessageRequest r;
    r.text = u"删除记录吗？"_s;
    r.caption = ProgramCaption;
    r.icon = QMessageBox::Question;
    r.buttons = QMessageBox::Yes | QMessageBox::No;
    // No is the default, so pressing Enter by reflex does not delete anything.
    r.defaultButton = QMessageBox::No;
    if (MessageService::show(r, this) != QMessageBox::Yes)
        return;
    try {
        ds->remove();
    } catch (const std::exception &e) {
        ErrorReport::deleteFailed(e);
    }
}

// A column without a width of its own is fitted to its contents. Visibility is set at every call,
// so a column shown again needs no separate step.
void DataGrid::applyWidths()
{
    const QList<GridColumn> &cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        setColumnHidden(c, !cols[c].visible);
        if (cols[c].width > 0)
            setColumnWidth(c, cols[c].width);
        else
            resizeColumnToContents(c);
    }
}

// ---------------------------------------------------------------- footer

void DataGrid::setFooterVisible(bool on)
{
    footer_->setVisible(on);
    // The footer takes the last pixels of the viewport, so the scroll range has to change with it.
    // The current row is then scrolled into view in case the footer has just covered it.
    updateGeometries();
    footer_->invalidate();
    if (on && currentIndex().isValid())
        scrollTo(currentIndex());
}

bool DataGrid::isFooterVisible() const
{
    // Asks for isHidden() and not isVisible(), so the answer is right even while the grid itself
    // is not yet on screen.
    return !footer_->isHidden();
}

QString DataGrid::footerText(int column) const
{
    // An incomplete list has no figures: there is nothing more to read.
    if (DataSet *ds = dataSet(); ds && !ds->isIncomplete())
        ds->fetchAll();
    return footer_->text(column);
}

void DataGrid::dataChangedInSet()
{
    footer_->invalidate();
}

// Lays the footer over the bottom edge of the viewport, starting under the row headers. A viewport
// from y 25 with height 200 ends at 224; a footer 22 high then starts at 224 + 1 - 22 = 203.
void DataGrid::placeFooter()
{
    if (footer_->isHidden())
        return;
    const QRect vp = viewport()->geometry();
    const int fh = footer_->heightHint();
    const int left = verticalHeader()->isHidden() ? vp.left() : verticalHeader()->geometry().left();
    footer_->setGeometry(left, vp.bottom() + 1 - fh, vp.right() + 1 - left, fh);
    footer_->raise();
    footer_->update();
}

void DataGrid::updateGeometries()
{
    // Read before the base class runs, because that may reduce it to its own, shorter range.
    const int value = verticalScrollBar()->value();
    QTableView::updateGeometries();
    // footer_ is null during the first part of the constructor, where calls of the base class can
    // already reach this method.
    if (footer_ && !footer_->isHidden()) {
        // The footer covers the viewport's last pixels: the rows must scroll clear of it.
        const int avail = std::max(1, viewport()->height() - footer_->heightHint());
        const int length = verticalHeader()->length();
        // With 500 pixels of rows, a viewport of 200 and a footer of 22, 178 pixels are free and
        // the range ends at 322. The table's own range would end at 300 and leave the last 22
        // pixels under the footer.
        const int max = std::max(0, length - avail);
        verticalScrollBar()->setPageStep(avail);
        verticalScrollBar()->setRange(0, max);
        // The table's own range is shorter and may have pulled the position back.
        if (value > verticalScrollBar()->value())
            verticalScrollBar()->setValue(std::min(value, max));
        placeFooter();
    }
}

void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The base class counts the whole viewport as visible, so a row behind the footer looks fine
    // to it and needs the correction below.
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !footer_ || footer_->isHidden())
        return;
    const int limit = viewport()->height() - footer_->heightHint();
    const QRect r = visualRect(index);
    // Scrolls by just the covered part: with a limit of 178 and a row ending at 190 it moves 13
    // pixels, and the row then ends at 177. A row taller than the free area is left alone, as it
    // cannot fit.
    if (r.bottom() >= limit && r.height() < limit)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - limit + 1);
}

void DataGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    placeFooter();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        footer_->update();
}

// ---------------------------------------------------------------- current record

int DataGrid::currentRecord() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? model_->dataSetRow(i.row()) : -1;
}

void DataGrid::syncFromDataSet()
{
    DataSet *ds = dataSet();
    if (syncing_ || !ds || !selectionModel())
        return;
    const int m = model_->modelRow(ds->recNo());
    if (m >= model_->rowCount())
        model_->reportFetched();
    if (m < 0 || m >= model_->rowCount()) {
        return;
    }
    int col = currentIndex().isValid() ? currentIndex().column() : -1;
    if (col < 0 || isColumnHidden(col)) {
        col = 0;
        while (col < model_->columnCount() && isColumnHidden(col))
            ++col;
    }
    if (col >= model_->columnCount())
        return;
    const QModelIndex target = model_->index(m, col);
    syncing_ = true;
    // A cell editor still open when code moved the record has nothing to write to any more.
    model_->blockWrites = currentIndex().isValid() && currentIndex().row() != m;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    model_->blockWrites = false;
    syncing_ = false;
    scrollTo(target);
}

// Follows the user to another row and makes its record current. That posts a pending edit, which
// can fail, in which case the view returns to the record being edited.
void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    DataSet *ds = dataSet();
    if (syncing_ || !ds || !current.isValid())
        return;
    const int r = model_->dataSetRow(current.row());
    // Moving between cells of the same record, or to a row without a record, leaves the dataset
    // alone.
    if (r < 0 || r == ds->recNo())
        return;
    if (dropUntouched_ && isUntouchedNewRow()) {
        // The rows below the dropped one move up into its place.
        const int target = r > ds->recNo() ? r - 1 : r;
        // Cancelling and moving send several signals; the view is aligned once, after both are
        // done, instead of at each step.
        syncing_ = true;
        dropNewRow(target);
        syncing_ = false;
        // Qt may still select the clicked row after this method returns. The flag makes the mouse
        // or key handler align the view once more at its end.
        resync_ = true;
        syncFromDataSet();
        return;
    }
    syncing_ = true;
    try {
        ds->moveTo(r); // posts a pending edit
        syncing_ = false;
    } catch (const std::exception &e) {
        // Must be cleared before syncFromDataSet(), which does nothing while it is set.
        syncing_ = false;
        // The edited row stays current: the view goes back to it.
        resync_ = true;
        syncFromDataSet();
        // Reported last, so that the view already shows the right row if the handler opens a
        // message.
        reportError(e);
    }
}

void DataGrid::mousePressEvent(QMouseEvent *e)
{
    QTableView::mousePressEvent(e);
    if (resync_) {
        resync_ = false;
        syncFromDataSet();
    }
}

// Runs a dataset operation from an event handler and turns an exception into a report and a false
// result, because exceptions must not travel through Qt's event loop.
bool DataGrid::guarded(const std::function<void()> &op)
{
    try {
        op();
        return true;
    } catch (const std::exception &e) {
        reportError(e);
        return false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent *e)
{
    DataSet *ds = dataSet();
    // Ctrl+End goes to the last row of the result, not of the rows read so far: it waits for the
    // rest, and so do the keys typed after it.
    const bool toEnd = e->key() == Qt::Key_End && e->modifiers().testFlag(Qt::ControlModifier)
                       && state() != QAbstractItemView::EditingState && ds && ds->canFetchMore();
    if (!heldKeys_.empty() || toEnd) {
        heldKeys_.emplace_back(e->clone());
        e->accept();
        if (toEnd && heldKeys_.size() == 1)
            awaitLastRow();
        return;
    }
    if (e->matches(QKeySequence::Find)) {
        showFindDialog();
        e->accept();
        return;
    }
    if (ds && ds->isActive() && state() != QAbstractItemView::EditingState && ops_
        && e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_Delete) {
        if (allows(Operation::Delete))
            deleteCurrentRow();
        e->accept();
        return;
    }
    if (ds && ds->isActive() && state() != QAbstractItemView::EditingState && ops_
        && e->modifiers() == Qt::NoModifier) {
        const bool inserts = allows(Operation::Insert);
        switch (e->key()) {
        case Qt::Key_Escape:
            if (ds->isEditing()) {
                guarded([ds] { ds->cancel(); });
                e->accept();
                return;
            }
            break;
        case Qt::Key_Insert:
            // Nothing is added while a blank new row is waiting, when the grid drops those.
            if (inserts && !(dropUntouched_ && isUntouchedNewRow()))
                guarded([ds] { ds->insert(); });
            e->accept();
            return;
        case Qt::Key_Down:
            // Down from the last row appends a record (unless a blank new one is already there).
            if (inserts && (currentRecord() == ds->recordCount() - 1 || ds->isEmpty())) {
                appendAtEnd();
                e->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    // After a click on the current cell Qt opens its editor only once a double-click interval
    // has passed, and drops the keys typed meanwhile (the first key into a fresh cell was lost).
    // A key that opens the editor opens it now: asking for an edit on a current change ends the
    // wait, and the key then opens the editor as usual.
    if (state() != QAbstractItemView::EditingState && !e->text().isEmpty()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        QTableView::edit(currentIndex(), QAbstractItemView::CurrentChanged, nullptr);
    QTableView::keyPressEvent(e);
    if (resync_) {
        resync_ = false;
        syncFromDataSet();
    }
}

// Refuses while an untouched new row exists, so pressing Down or Tab repeatedly does not pile up
// blank records. False also covers a failed append, which has been reported by then.
bool DataGrid::appendAtEnd()
{
    DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !allows(Operation::Insert) || isUntouchedNewRow())
        return false;
    return guarded([ds] { ds->append(); });
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Shift+Tab on the first cell stays there: it never wraps to the last row.
    if (action == MovePrevious && current.isValid() && current.row() == 0) {
        int first = 0;
        while (first < current.column() && isColumnHidden(first))
            ++first;
        if (current.column() <= first)
            return current;
    }
    if (action != MoveNext || !current.isValid() || current.row() != model_->rowCount() - 1)
        return QTableView::moveCursor(action, modifiers);
    int last = model_->columnCount() - 1;
    while (last > 0 && isColumnHidden(last))
        --last;
    if (current.column() < last)
        return QTableView::moveCursor(action, modifiers);
    // Tab on the last cell goes on as Down does, into a new row at its first cell, and never
    // wraps into the first row.
    if (!appendAtEnd())
        return current;
    int first = 0;
    while (first < last && isColumnHidden(first))
        ++first;
    return model_->index(model_->modelRow(dataSet()->recNo()), first);
}

void DataGrid::keyReleaseEvent(QKeyEvent *e)
{
    // Releasing Ctrl ends a series of title clicks, and the sort change is announced once for all
    // of them.
    if (e->key() == Qt::Key_Control)
        flushSortMarking();
    QTableView::keyReleaseEvent(e);
}

void DataGrid::focusOutEvent(QFocusEvent *e)
{
    QTableView::focusOutEvent(e);
    // Focus going to a child, such as a cell editor, does not count as leaving. Once it is
    // elsewhere the release of Ctrl no longer arrives here, so a waiting sort change is announced
    // now.
    QWidget *now = QApplication::focusWidget();
    if (!now || !isAncestorOf(now))
        flushSortMarking();
}

// ---------------------------------------------------------------- errors

void DataGrid::setErrorHandler(std::function<void(const std::exception &)> handler)
{
    errorHandler_ = std::move(handler);
}

void DataGrid::reportError(const std::exception &e)
{
    // A handler that has been set replaces the standard report; it is not called in addition to
    // it.
    if (errorHandler_) {
        errorHandler_(e);
        return;
    }
    ErrorReport::saveFailed(e);
}

void DataGrid::setRowColour(std::function<void(int row, QColor &background, QColor &text)> hook)
{
    model_->rowColour = std::move(hook);
    viewport()->update();
}

} // namespace mv

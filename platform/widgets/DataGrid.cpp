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
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace mv {

using namespace Qt::StringLiterals;
using gridcells::isNullValue;
using gridcells::shownDef;

namespace {

// The grid's own columns for an open dataset: every visible field, numbers to the right.
QList<GridColumn> fieldColumns(const DataSet &ds)
{
    QList<GridColumn> columns;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const FieldDef &f = ds.field(i);
        if (!f.visible)
            continue;
        GridColumn c;
        c.field = f.name;
        if (isNumberKind(f.kind))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns.append(c);
    }
    return columns;
}

} // namespace

// ================================================================ DataSetModel

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSet(DataSet *ds)
{
    const QScopedValueRollback<bool> resetting(resetting_, true);
    beginResetModel();
    for (const QMetaObject::Connection &c : std::as_const(conns_))
        disconnect(c);
    conns_.clear();
    ds_ = ds;
    pendingInsert_ = pendingRemove_ = -1;
    if (!ownColumns_)
        columns_.clear();
    if (ds_) {
        attach();
        if (!ownColumns_ && ds_->isActive())
            columns_ = fieldColumns(*ds_);
    }
    rows_ = (ds_ && ds_->isActive()) ? ds_->recordCount() : 0;
    markers.clear();
    endResetModel();
}

void DataSetModel::attach()
{
    conns_ << connect(ds_, &DataSet::rowsReset, this, &DataSetModel::resetFromDataSet);
    conns_ << connect(ds_, &QObject::destroyed, this, [this] {
        beginResetModel();
        rows_ = 0;
        endResetModel();
    });
    conns_ << connect(ds_, &DataSet::rowChanged, this, [this](int r) {
        const int m = modelRow(r);
        if (m >= 0 && m < rows_ && !columns_.isEmpty())
            Q_EMIT dataChanged(index(m, 0), index(m, int(columns_.size()) - 1));
    });
    conns_ << connect(ds_, &DataSet::rowInserted, this, [this](int r) {
        if (!ds_ || rows_ + 1 != ds_->recordCount() || r < 0 || r > rows_) {
            resetFromDataSet();
            return;
        }
        pendingInsert_ = r;
        beginInsertRows({}, r, r);
        ++rows_;
        pendingInsert_ = -1;
        endInsertRows();
    });
    conns_ << connect(ds_, &DataSet::rowsFetched, this, [this](int first, int last) {
        if (!ds_ || first != rows_ || last + 1 != ds_->recordCount() || pendingInsert_ >= 0 || pendingRemove_ >= 0) {
            resetFromDataSet();
            return;
        }
        beginInsertRows({}, first, last);
        rows_ = last + 1;
        endInsertRows();
    });
    conns_ << connect(ds_, &DataSet::rowRemoved, this, [this](int r) {
        if (!ds_ || rows_ - 1 != ds_->recordCount() || r < 0 || r >= rows_) {
            resetFromDataSet();
            return;
        }
        pendingRemove_ = r;
        beginRemoveRows({}, r, r);
        --rows_;
        pendingRemove_ = -1;
        endRemoveRows();
    });
    // The row indicator follows the current record and its state.
    auto indicator = [this] {
        if (rows_ > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    };
    conns_ << connect(ds_, &DataSet::afterScroll, this, indicator);
    conns_ << connect(ds_, &DataSet::stateChanged, this, indicator);
}

void DataSetModel::resetFromDataSet()
{
    const QScopedValueRollback<bool> resetting(resetting_, true);
    beginResetModel();
    pendingInsert_ = pendingRemove_ = -1;
    if (!ownColumns_) {
        columns_.clear();
        if (ds_ && ds_->isActive())
            columns_ = fieldColumns(*ds_);
        markers.clear();
    }
    rows_ = (ds_ && ds_->isActive()) ? ds_->recordCount() : 0;
    endResetModel();
}

void DataSetModel::setColumns(const QList<GridColumn> &columns)
{
    const QScopedValueRollback<bool> resetting(resetting_, true);
    beginResetModel();
    columns_ = columns;
    ownColumns_ = true;
    markers.clear();
    endResetModel();
}

int DataSetModel::dataSetRow(int row) const
{
    if (row < 0 || row >= rows_)
        return -1;
    if (pendingInsert_ >= 0 && row >= pendingInsert_)
        return row + 1;
    if (pendingRemove_ >= 0) {
        if (row == pendingRemove_)
            return -1;
        if (row > pendingRemove_)
            return row - 1;
    }
    return row;
}

int DataSetModel::modelRow(int dataSetRow) const
{
    if (dataSetRow < 0)
        return -1;
    if (pendingInsert_ >= 0) {
        if (dataSetRow == pendingInsert_)
            return -1;
        if (dataSetRow > pendingInsert_)
            return dataSetRow - 1;
    }
    if (pendingRemove_ >= 0 && dataSetRow >= pendingRemove_)
        return dataSetRow + 1;
    return dataSetRow;
}

int DataSetModel::columnField(int column) const
{
    if (!ds_ || !ds_->isActive() || column < 0 || column >= columns_.size())
        return -1;
    return ds_->fieldIndex(columns_[column].field);
}

void DataSetModel::titlesChanged()
{
    if (!columns_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

bool DataSetModel::validIndex(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < rows_ && index.column() < columns_.size();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!validIndex(index))
        return {};
    const int r = dataSetRow(index.row());
    if (r < 0 || !ds_)
        return {};
    const GridColumn &col = columns_[index.column()];
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // A shaded column keeps its colour over the row colours.
        if (role == Qt::BackgroundRole && col.background.isValid())
            return col.background;
        if (!rowColour)
            return {};
        QColor bg;
        QColor fg;
        rowColour(r, bg, fg);
        const QColor &c = role == Qt::BackgroundRole ? bg : fg;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        if (!col.bold)
            return {};
        const auto *view = qobject_cast<const QWidget *>(QObject::parent());
        QFont f = view ? view->font() : QFont();
        f.setBold(true);
        return f;
    }
    default:
        break;
    }
    const int fi = columnField(index.column());
    if (fi < 0)
        return {};
    const FieldDef &def = ds_->field(fi);
    const QVariant v = ds_->value(r, fi);
    switch (role) {
    case Qt::DisplayRole:
        if (def.kind == FieldKind::Boolean)
            return {};
        return DataSet::displayText(shownDef(def, col), v);
    case Qt::EditRole:
        if (def.kind == FieldKind::Boolean)
            return !isNullValue(v) && v.toBool();
        if (def.kind == FieldKind::String)
            return isNullValue(v) ? QString() : v.toString();
        {
            // Edited as text in the value's default form; the data layer reads it back.
            FieldDef plain = def;
            plain.displayFormat.clear();
            return DataSet::displayText(plain, v);
        }
    case Qt::CheckStateRole:
        if (def.kind != FieldKind::Boolean)
            return {};
        return (!isNullValue(v) && v.toBool()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (blockWrites || !ds_ || !validIndex(index))
        return false;
    const Qt::ItemFlags f = flags(index);
    const int r = dataSetRow(index.row());
    const int fi = columnField(index.column());
    if (r < 0 || fi < 0)
        return false;
    const FieldDef &def = ds_->field(fi);
    QVariant nv;
    if (def.kind == FieldKind::Boolean) {
        if (!f.testFlag(Qt::ItemIsUserCheckable) && !f.testFlag(Qt::ItemIsEditable))
            return false;
        if (role == Qt::CheckStateRole)
            nv = value.toInt() == Qt::Checked;
        else if (role == Qt::EditRole)
            nv = value.toBool();
        else
            return false;
        if (data(index, Qt::EditRole).toBool() == nv.toBool() && !isNullValue(ds_->value(r, fi)))
            return true;
    } else {
        if (role != Qt::EditRole || !f.testFlag(Qt::ItemIsEditable))
            return false;
        nv = value;
        // An editor closed without a change writes nothing (and starts no edit).
        if (data(index, Qt::EditRole).toString() == nv.toString())
            return true;
        if (nv.metaType().id() == QMetaType::QString)
            nv = typedCellValue(nv.toString(), def.kind);
    }
    try {
        // A number the column cannot keep as typed (a lone sign or point among them) is refused.
        if (nv.metaType().id() == QMetaType::QString) {
            if (const QString refusal = numberEntryError(value.toString(), *ds_, def); !refusal.isEmpty())
                throw UserError(refusal);
        }
        if (checkEntry)
            checkEntry(r, fi, nv);
        if (def.kind != FieldKind::String && def.kind != FieldKind::Boolean && nv.metaType().id() == QMetaType::QString
            && !nv.toString().trimmed().isEmpty() && isNullValue(ds_->coerce(fi, nv))) {
            const QString what = def.kind == FieldKind::DateTime ? u"日期"_s : u"数值"_s;
            throw UserError(u"“%1”不是有效的%2。"_s.arg(value.toString(), what));
        }
        if (ds_->recNo() != r)
            ds_->moveTo(r);
        ds_->setValue(fi, nv);
    } catch (const std::exception &e) {
        if (onError)
            onError(e);
        return false;
    }
    return true;
}

QString DataSetModel::title(int section) const
{
    if (section < 0 || section >= columns_.size())
        return {};
    const GridColumn &col = columns_[section];
    if (!col.title.isEmpty())
        return col.title;
    const int fi = columnField(section);
    return fi >= 0 ? ds_->field(fi).displayLabel() : col.field;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= columns_.size())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        const GridColumn &col = columns_[section];
        if (role == Qt::ForegroundRole)
            return col.titleColour.isValid() ? QVariant(col.titleColour) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        QString title = this->title(section);
        for (int i = 0; i < markers.size(); ++i) {
            if (markers[i].first != section)
                continue;
            title += u' ';
            title += markers[i].second ? u"▲"_s : u"▼"_s;
            if (markers.size() > 1)
                title += QString::number(i + 1);
        }
        return title;
    }
    if (role != Qt::DisplayRole || section < 0 || section >= rows_ || !ds_)
        return {};
    if (dataSetRow(section) != ds_->recNo())
        return QString();
    switch (ds_->state()) {
    case DataSet::State::Insert:
        return u"*"_s;
    case DataSet::State::Edit:
        return u"✎"_s;
    default:
        return u"▶"_s;
    }
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    // Not while a reset is being reported: rows inserted then would reach views mid-reset.
    return !parent.isValid() && !resetting_ && ds_ && ds_->isActive() && ds_->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // Views ask when their last row comes into sight: a few screens more are not enough for a
    // drag of the scroll bar, and each report of new rows has its own cost in the views.
    constexpr int AtLeast = 8192;
    if (canFetchMore(parent))
        ds_->fetchMore(std::max(ds_->fetchChunk(), AtLeast));
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!validIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int fi = columnField(index.column());
    if (readOnly_ || fi < 0 || columns_[index.column()].readOnly)
        return f;
    const FieldDef &def = ds_->field(fi);
    if (def.readOnly || def.calculated)
        return f;
    return f | (def.kind == FieldKind::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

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
            box->setEditText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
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
            fetchInBackground();
        });
        dsConns_ << connect(ds, &DataSet::allRowsFetched, this, &DataGrid::dataChangedInSet);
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
    fetchInBackground();
}

void DataGrid::fetchInBackground()
{
    // Small enough for a few milliseconds, so that a paint or a key is never kept waiting long.
    constexpr int Chunk = 1000;
    DataSet *ds = dataSet();
    if (fetchScheduled_ || !ds || !ds->canFetchMore())
        return;
    fetchScheduled_ = true; // one chain of chunks, whatever opens the dataset again meanwhile
    QTimer::singleShot(0, this, [this] {
        fetchScheduled_ = false;
        DataSet *ds = dataSet();
        if (!ds || !ds->canFetchMore())
            return;
        ds->fetchMore(Chunk);
        fetchInBackground();
    });
}

DataSet *DataGrid::dataSet() const
{
    return model_->dataSet();
}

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

bool DataGrid::isUntouchedNewRow() const
{
    const DataSet *ds = dataSet();
    return ds && ds->state() == DataSet::State::Insert && !newRowTouched_;
}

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
    r.defaultButton = QMessageBox::No;
    if (MessageService::show(r, this) != QMessageBox::Yes)
        return;
    try {
        ds->remove();
    } catch (const std::exception &e) {
        ErrorReport::deleteFailed(e);
    }
}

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
    updateGeometries();
    footer_->invalidate();
    if (on && currentIndex().isValid())
        scrollTo(currentIndex());
}

bool DataGrid::isFooterVisible() const
{
    return !footer_->isHidden();
}

QString DataGrid::footerText(int column) const
{
    if (DataSet *ds = dataSet())
        ds->fetchAll();
    return footer_->text(column);
}

void DataGrid::dataChangedInSet()
{
    footer_->invalidate();
}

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
    const int value = verticalScrollBar()->value();
    QTableView::updateGeometries();
    if (footer_ && !footer_->isHidden()) {
        // The footer covers the viewport's last pixels: the rows must scroll clear of it.
        const int avail = std::max(1, viewport()->height() - footer_->heightHint());
        const int length = verticalHeader()->length();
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
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !footer_ || footer_->isHidden())
        return;
    const int limit = viewport()->height() - footer_->heightHint();
    const QRect r = visualRect(index);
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

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    DataSet *ds = dataSet();
    if (syncing_ || !ds || !current.isValid())
        return;
    const int r = model_->dataSetRow(current.row());
    if (r < 0 || r == ds->recNo())
        return;
    if (dropUntouched_ && isUntouchedNewRow()) {
        // The rows below the dropped one move up into its place.
        const int target = r > ds->recNo() ? r - 1 : r;
        syncing_ = true;
        dropNewRow(target);
        syncing_ = false;
        resync_ = true;
        syncFromDataSet();
        return;
    }
    syncing_ = true;
    try {
        ds->moveTo(r); // posts a pending edit
        syncing_ = false;
    } catch (const std::exception &e) {
        syncing_ = false;
        // The edited row stays current: the view goes back to it.
        resync_ = true;
        syncFromDataSet();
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
    if (e->matches(QKeySequence::Find)) {
        showFindDialog();
        e->accept();
        return;
    }
    DataSet *ds = dataSet();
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
    if (e->key() == Qt::Key_Control)
        flushSortMarking();
    QTableView::keyReleaseEvent(e);
}

void DataGrid::focusOutEvent(QFocusEvent *e)
{
    QTableView::focusOutEvent(e);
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

/*
 * Presents a dataset's records to Qt views as table rows and carries cell edits back into it. The
 * dataset changes first and signals afterwards; the handlers connected in attach turn each signal
 * into the matching model notification, or into a full reset when the counts no longer fit. The
 * row count the views see is rows_, which may lag behind the dataset's own while fetched rows wait
 * to be reported. During an insert or remove notice the two also number rows differently, so row
 * numbers pass through dataSetRow and modelRow.
 */
#include "DataGrid.h"

#include "DataEditors.h"
#include "ErrorReport.h"
#include "GridCells.h"

#include <QScopedValueRollback>
#include <QTimerEvent>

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
        // The title stays empty, so title() looks up the field's label at each call instead of
        // keeping a copy here.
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

// Disconnects the old dataset before taking the new one, so late signals from the old one cannot
// alter rows_. Null is allowed and leaves zero rows. Columns given through setColumns survive the
// change; derived ones are rebuilt, or stay empty until the dataset is open.
void DataSetModel::setDataSet(DataSet *ds)
{
    // Holds until the function returns, so it also covers endResetModel: views that ask for more
    // rows while handling the reset get none.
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
        // The guarded pointer is already null when destroyed is emitted, so only the row count has
        // to be dropped here.
        beginResetModel();
        rows_ = 0;
        endResetModel();
    });
    conns_ << connect(ds_, &DataSet::rowChanged, this, [this](int r) {
        const int m = modelRow(r);
        // A row that is fetched but not yet reported lies at or beyond rows_; the views do not
        // know it, so its change is not announced.
        if (m >= 0 && m < rows_ && !columns_.isEmpty())
            Q_EMIT dataChanged(index(m, 0), index(m, int(columns_.size()) - 1));
    });
    conns_ << connect(ds_, &DataSet::rowInserted, this, [this](int r) {
        // A single insert can be reported only if the dataset holds at least one row more than the
        // views know and the position lies within the known rows or right after them. Anything
        // else falls back to a reset.
        if (!ds_ || rows_ + 1 > ds_->recordCount() || r < 0 || r > rows_) {
            resetFromDataSet();
            return;
        }
        // The record is already in the dataset while the views still count the old rows. The mark
        // must be set before beginInsertRows, whose listeners may read cells, and cleared once
        // rows_ has grown.
        pendingInsert_ = r;
        beginInsertRows({}, r, r);
        ++rows_;
        pendingInsert_ = -1;
        endInsertRows();
        // Fetched rows may have been held back while the insert was reported, so the rest is
        // announced now.
        reportFetched();
    });
    conns_ << connect(ds_, &DataSet::rowsFetched, this, [this](int first, int) {
        // New rows must follow the reported ones. A start below rows_, or a fetch in the middle of
        // an insert or remove notice, cannot be expressed as an append.
        if (!ds_ || first < rows_ || pendingInsert_ >= 0 || pendingRemove_ >= 0) {
            resetFromDataSet();
            return;
        }
        // The views hear of new rows at most once a frame: each report lays them out again.
        if (!lastReport_.isValid() || lastReport_.elapsed() >= FrameMs)
            reportFetched();
        else if (!frame_.isActive())
            frame_.start(int(FrameMs - lastReport_.elapsed()), this);
    });
    conns_ << connect(ds_, &DataSet::allRowsFetched, this, &DataSetModel::reportFetched);
    conns_ << connect(ds_, &DataSet::readFailed, this, &DataSetModel::reportFetched);
    conns_ << connect(ds_, &DataSet::rowRemoved, this, [this](int r) {
        if (!ds_ || rows_ - 1 > ds_->recordCount() || r < 0 || r >= rows_) {
            resetFromDataSet();
            return;
        }
        // The record is already gone from the dataset, but the views still count it until
        // endRemoveRows. The mark keeps their older row numbers readable in between.
        pendingRemove_ = r;
        beginRemoveRows({}, r, r);
        --rows_;
        pendingRemove_ = -1;
        endRemoveRows();
        reportFetched();
    });
    // The row indicator follows the current record and its state.
    auto indicator = [this] {
        // The signals do not say which row had the marker before, so the whole vertical header is
        // refreshed and the old marker disappears too.
        if (rows_ > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    };
    conns_ << connect(ds_, &DataSet::afterScroll, this, indicator);
    conns_ << connect(ds_, &DataSet::stateChanged, this, indicator);
}

void DataSetModel::reportFetched()
{
    // Stopping the timer first makes it fire once per wait, and an early report cancels one that
    // is still due.
    frame_.stop();
    if (!ds_ || resetting_ || pendingInsert_ >= 0 || pendingRemove_ >= 0 || !ds_->isActive() || ds_->recordCount() <= rows_)
        return;
    lastReport_.start();
    // Appends everything beyond rows_ in one notice: with 100 rows reported and 180 in the
    // dataset, rows 100 to 179 are inserted. rows_ may grow only after beginInsertRows.
    beginInsertRows({}, rows_, ds_->recordCount() - 1);
    rows_ = ds_->recordCount();
    endInsertRows();
}

void DataSetModel::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == frame_.timerId())
        reportFetched();
    else
        QAbstractTableModel::timerEvent(e);
}

void DataSetModel::resetFromDataSet()
{
    frame_.stop();
    const QScopedValueRollback<bool> resetting(resetting_, true);
    beginResetModel();
    pendingInsert_ = pendingRemove_ = -1;
    if (!ownColumns_) {
        columns_.clear();
        if (ds_ && ds_->isActive())
            columns_ = fieldColumns(*ds_);
        // Markers refer to columns by position, so they go when the columns are rebuilt. With
        // columns of its own the model keeps them through a reset.
        markers.clear();
    }
    rows_ = (ds_ && ds_->isActive()) ? ds_->recordCount() : 0;
    endResetModel();
}

void DataSetModel::setColumns(const QList<GridColumn> &columns)
{
    const QScopedValueRollback<bool> resetting(resetting_, true);
    beginResetModel();
    // From here on the columns are fixed: opening another dataset no longer derives them from its
    // fields.
    columns_ = columns;
    ownColumns_ = true;
    markers.clear();
    endResetModel();
}

int DataSetModel::dataSetRow(int row) const
{
    if (row < 0 || row >= rows_)
        return -1;
    // With an insert at 2 being reported, the views' row 3 is dataset row 4, and row 1 is
    // unchanged.
    if (pendingInsert_ >= 0 && row >= pendingInsert_)
        return row + 1;
    if (pendingRemove_ >= 0) {
        // The removed record has no data left, so its row gives -1 and data() returns nothing for
        // it. With 2 removed, the views' row 3 is dataset row 2.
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
        // The new record has no model row until its insert is complete.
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
    // Looked up by name at each call, so fixed columns keep working when another dataset orders
    // its fields differently.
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
    // Alignment, colours and font are answered before the field lookup, so a column whose field
    // the dataset lacks still has its look.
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
        // QObject::parent() is named in full because the model's own parent(index) hides it.
        // Without a parent widget the application's default font is used.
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
        // No text for a Boolean: the cell shows its value through the check state alone.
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

// Returns true when the value was written or was already there, false when it was refused or could
// not apply. Checks run before the dataset is moved or changed.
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
        // A null Boolean reads as unchecked, so setting it to false is still a real change and is
        // written.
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
        // Text that is not blank but coerces to null could not be read as the field's kind, so it
        // is refused instead of silently emptying the cell. Blank text passes.
        if (def.kind != FieldKind::String && def.kind != FieldKind::Boolean && nv.metaType().id() == QMetaType::QString
            && !nv.toString().trimmed().isEmpty() && isNullValue(ds_->coerce(fi, nv))) {
            const QString what = def.kind == FieldKind::DateTime ? u"日期"_s : u"数值"_s;
            throw UserError(u"“%1”不是有效的%2。"_s.arg(value.toString(), what));
        }
        // setValue takes no row and writes to the current record, so the edited row must be
        // current first. If the move throws, nothing is written.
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
    // Without an open dataset or a matching field, the bare field name serves as the title.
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
            // The order number appears only with several markers: two give "▲1" and "▼2", a single
            // one just the arrow.
            if (markers.size() > 1)
                title += QString::number(i + 1);
        }
        return title;
    }
    if (role != Qt::DisplayRole || section < 0 || section >= rows_ || !ds_)
        return {};
    // Only the dataset's current record carries a sign; its shape tells whether the record is new,
    // being edited or merely current.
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
    return !parent.isValid() && !resetting_ && ds_ && ds_->isActive()
           && (ds_->canFetchMore() || ds_->recordCount() > rows_);
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // Views ask when their last row comes into sight: a few screens more are not enough for a
    // drag of the scroll bar, and each report of new rows has its own cost in the views.
    constexpr int AtLeast = 8192;
    if (!canFetchMore(parent))
        return;
    // Rows already read are handed over first, without reading more; the views can ask again.
    if (ds_->recordCount() > rows_) { // read already, not yet reported
        reportFetched();
        return;
    }
    try {
        // The larger size wins: a chunk of 500 reads 8192 rows, a chunk of 10000 reads 10000.
        ds_->fetchMore(std::max(ds_->fetchChunk(), AtLeast));
    } catch (const std::exception &e) {
        // The views ask on their own: nobody else is there to tell.
        ErrorReport::failed(e, OperationFailedText);
    }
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
    // A Boolean is checkable but not editable, so the views toggle its box and open no text
    // editor.
    return f | (def.kind == FieldKind::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

} // namespace mv

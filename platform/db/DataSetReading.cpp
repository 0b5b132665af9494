#include "DataSet.h"
#include "RowReaders.h"
#include "StoredValues.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QTimer>

// The dataset's reading: the statement run, its rows taken whole or in chunks as they are asked
// for, and the rest read between events.
namespace mv {

using namespace Qt::StringLiterals;

namespace {

// The next row of `reader` as the dataset keeps it: `width` values (the calculated fields empty),
// the stock views' exact texts in their figures' place. `read` is the room a row with exact
// columns is read into first.
bool nextRow(rows::Reader &reader, const stored::ExactFigures &exact, QVector<QVariant> &read, QVector<QVariant> &row,
             int width)
{
    if (exact.any()) {
        if (!reader.next(read))
            return false;
        exact.keep(read, row, width);
        return true;
    }
    row.reserve(width);
    if (!reader.next(row))
        return false;
    row.resize(width);
    return true;
}

} // namespace

// A read left open: its statement, stepping on as rows are asked for. The connection knows of it
// while it lives, and reads the rest into the dataset before it writes.
struct DataSet::PendingRead {
    PendingRead(DataSet &ds, std::unique_ptr<rows::Reader> r) : conn(&ds.connection()), reader(std::move(r))
    {
        conn->addOpenRead(this, [&ds] { ds.fetchAll(); });
    }
    ~PendingRead()
    {
        if (conn)
            conn->removeOpenRead(this);
    }
    PendingRead(const PendingRead &) = delete;
    PendingRead &operator=(const PendingRead &) = delete;

    QPointer<Connection> conn;
    std::unique_ptr<rows::Reader> reader;
    stored::ExactFigures exact;
};

DataSet::DataSet(QObject *parent) : DataSet(ConnectMain(), parent) {}

DataSet::DataSet(Connection &connection, QObject *parent) : QObject(parent), conn_(&connection)
{
    Decimal::registerMetaType();
}

DataSet::~DataSet() = default;

void DataSet::endRead()
{
    pending_.reset();
    failure_.reset();
}

void DataSet::readRows()
{
    pending_.reset();
    failure_.reset();
    ++readGeneration_;
    // In chunks the statement stays open and steps on as rows are asked for.
    const bool chunked = fetchChunk_ > 0;
    std::unique_ptr<rows::Reader> reader = rows::open(*conn_, sql_, params_, chunked);
    const QVector<rows::Column> &cols = reader->columns();
    const int n = int(cols.size());
    QVector<FieldDef> fields(n);
    QVector<bool> known(n, false);
    for (int i = 0; i < n; ++i) {
        FieldDef &d = fields[i];
        d.name = cols[i].name;
        d.originTable = cols[i].table;
        d.size = cols[i].size;
        d.kind = cols[i].kind;
        known[i] = cols[i].known;
    }
    // Overrides declared for named columns, and calculated fields.
    for (const FieldDef &decl : std::as_const(declared_)) {
        bool matched = false;
        for (int i = 0; i < n; ++i) {
            FieldDef &d = fields[i];
            if (d.name.compare(decl.name, Qt::CaseInsensitive) != 0)
                continue;
            matched = true;
            if (!decl.label.isEmpty())
                d.label = decl.label;
            if (decl.size > 0)
                d.size = decl.size;
            d.visible = decl.visible;
            d.readOnly = decl.readOnly;
            d.displayFormat = decl.displayFormat;
            if (!known[i]) {
                d.kind = decl.kind;
                known[i] = true;
            }
        }
        if (!matched && decl.calculated)
            fields.append(decl);
    }
    stored::ExactFigures exact;
    exact.start(fields, known);
    fields_ = exact.keptFields(fields);

    QVector<FieldKind> kinds(n);
    for (int i = 0; i < n; ++i)
        kinds[i] = fields[i].kind;
    // Values go into their stored form as they are read, except in columns without a declared
    // type (expressions): those take the kind of their values, known only after the last row,
    // so such a result is read whole. (Indexes of the rows as kept.)
    QVector<int> untyped;
    for (int i = 0; i < n; ++i) {
        if (!known[i])
            untyped.append(exact.keptIndex(i));
    }
    const bool inChunks = chunked && untyped.isEmpty();
    reader->start(kinds, known, inChunks);
    if (inChunks) {
        pending_ = std::make_unique<PendingRead>(*this, std::move(reader));
        pending_->exact = exact;
        readMore(fetchChunk_);
        if (const std::unique_ptr<DbError> e = std::move(failure_)) { // the open fails as a whole read would
            rows_.clear();
            throw *e;
        }
        return;
    }
    const int width = int(fields_.size());
    Row read;
    for (;;) {
        Row r;
        if (!nextRow(*reader, exact, read, r, width))
            break;
        for (const int i : std::as_const(untyped)) {
            const QVariant &v = r[i];
            if (v.isNull())
                continue;
            bool k = false;
            const FieldKind vk = stored::kindFromMetaType(v.metaType().id(), &k);
            if (fields_[i].kind == FieldKind::String || vk == FieldKind::Decimal)
                fields_[i].kind = vk;
        }
        rows_.append(std::move(r));
    }
    if (!untyped.isEmpty()) {
        stored::DateTimeReader dates;
        for (Row &r : rows_) {
            for (const int i : std::as_const(untyped))
                r[i] = stored::storedForm(fields_[i].kind, std::move(r[i]), dates);
        }
    }
    calcRows(0);
}

int DataSet::readMore(int limit, qint64 budgetNs)
{
    if (!pending_)
        return 0;
    rows::Reader &reader = *pending_->reader;
    const int width = int(fields_.size());
    const int first = int(rows_.size());
    QElapsedTimer clock;
    if (budgetNs > 0)
        clock.start();
    int count = 0;
    bool more = true;
    const stored::ExactFigures &exact = pending_->exact;
    Row read, r;
    try {
        while (count < limit) {
            r.clear();
            if (!(more = nextRow(reader, exact, read, r, width)))
                break;
            rows_.append(std::move(r));
            // The clock is read now and then: it costs more than a row.
            if (++count % 64 == 0 && budgetNs > 0 && clock.nsecsElapsed() >= budgetNs)
                break;
        }
    } catch (const DbError &e) {
        // A reader that reads ahead fails after giving a whole row: that row was read.
        if (Row &got = exact.any() ? read : r; got.size() == reader.columns().size()) {
            if (exact.any())
                exact.keep(read, r, width);
            else
                r.resize(width);
            rows_.append(std::move(r));
            ++count;
        }
        // The reader has ended itself: the rows read so far are all there will be.
        pending_.reset();
        failure_ = std::make_unique<DbError>(e);
    }
    if (!more)
        pending_.reset();
    calcRows(first);
    return count;
}

void DataSet::calcRows(int from)
{
    if (calcFields && std::any_of(fields_.cbegin(), fields_.cend(), [](const FieldDef &d) { return d.calculated; })) {
        for (int i = from; i < rows_.size(); ++i)
            runCalc(i);
    }
}

bool DataSet::canFetchMore() const
{
    return pending_ != nullptr;
}

void DataSet::fetchSome(int rows, qint64 budgetNs, bool throwing)
{
    if (!pending_ || !isActive())
        return;
    const int first = int(rows_.size());
    const int count = readMore(std::max(rows, 1), budgetNs);
    if (count > 0)
        Q_EMIT rowsFetched(first, first + count - 1);
    if (failure_) {
        const DbError e = *failure_;
        Q_EMIT readFailed(e, throwing);
        if (throwing)
            throw e;
        return;
    }
    if (!pending_)
        Q_EMIT allRowsFetched();
}

void DataSet::fetchMore(int rows)
{
    fetchSome(rows, 0, true);
}

void DataSet::fetchAll()
{
    while (pending_)
        fetchMore(std::max(fetchChunk_, 4096));
    if (failure_)
        throw *failure_;
}

void DataSet::fetchInBackground()
{
    if (!pending_ || backgroundGeneration_ == readGeneration_)
        return;
    backgroundGeneration_ = readGeneration_;
    const int generation = readGeneration_;
    const auto turn = [this, generation](const auto &self) -> void {
        if (generation != readGeneration_ || !pending_)
            return;
        fetchSome(std::numeric_limits<int>::max(), BackgroundTurnNs, false);
        if (failure_ && generation == readGeneration_
            && !isSignalConnected(QMetaMethod::fromSignal(&DataSet::readFailed)))
            throw *failure_;
        if (generation == readGeneration_ && pending_)
            QTimer::singleShot(0, this, [self] { self(self); });
    };
    QTimer::singleShot(0, this, [turn] { turn(turn); });
}

} // namespace mv

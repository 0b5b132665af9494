/*
 * Keeps the rows of a query or of an in-memory table in a list with one current row, and carries
 * edits of that row back to the database. Opening fills the list and picks the update table;
 * navigation runs through setCurrent, which posts a pending edit before the current row changes.
 * Setting a value enters the edit state on demand and keeps a copy of the row, which cancel
 * restores and post compares with to build its update. Inserts, updates and deletes go through the
 * connection as statements with named parameters, and a memory dataset skips that step. Signals
 * tell views of state, row and position changes, while the hooks around edit, post and delete run
 * inside the same calls, so an exception from one stops the operation at that point.
 */
#include "DataSet.h"
#include "RowReaders.h"
#include "StoredValues.h"

#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <limits>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

// Invalid and null count as the same, and null equals only null. A Decimal on either side makes
// the comparison numeric; other differing types are compared as text, so the integer 5 equals the
// string "5".
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    if (a.metaType() == QMetaType::fromType<Decimal>() || b.metaType() == QMetaType::fromType<Decimal>())
        return Decimal::fromVariant(a) == Decimal::fromVariant(b);
    if (a.metaType() != b.metaType())
        return a.toString() == b.toString();
    return a == b;
}

} // namespace

// A table detected from the previous SQL is forgotten so that the next open detects it again; one
// named through setUpdateTable survives.
void DataSet::setSql(const QString &sql)
{
    sql_ = sql;
    if (!updateTableSet_) {
        updateTable_.clear();
        keyField_.clear();
    }
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    params_.insert(name, value);
}

QVariant DataSet::param(const QString &name) const
{
    return params_.value(name);
}

// An empty table name hands the choice back to detection at the next open.
void DataSet::setUpdateTable(const QString &table, const QString &keyField)
{
    updateTable_ = table;
    keyField_ = keyField;
    updateTableSet_ = !table.isEmpty();
}

// The declaration is kept for a later open. On an open dataset only a calculated field with a new
// name joins the live columns at once.
void DataSet::addField(const FieldDef &def)
{
    declared_.append(def);
    if (!isActive() && isMemory())
        return;
    if (isActive() && def.calculated && fieldIndex(def.name) < 0)
        fields_.append(def);
}

void DataSet::addField(const QString &name, FieldKind kind, int size, const QString &label)
{
    FieldDef d;
    d.name = name;
    d.kind = kind;
    d.size = size;
    d.label = label;
    addField(d);
}

void DataSet::clearFields()
{
    declared_.clear();
    if (!isActive())
        fields_.clear();
}

int DataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const FieldDef &DataSet::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::Other, u"字段不存在：%1"_s.arg(name));
    return fields_[i];
}

// The reference points into fields_, so it must not be kept across calls that rebuild or extend
// that list, such as open or addField.
FieldDef &DataSet::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::Other, u"字段不存在：%1"_s.arg(name));
    return fields_[i];
}

// Both lists are updated because close drops the live columns of a database dataset while the
// declarations stay. A name found in neither is ignored, where field() throws.
void DataSet::setFieldLabel(const QString &name, const QString &label)
{
    const int i = fieldIndex(name);
    if (i >= 0)
        fields_[i].label = label;
    for (FieldDef &d : declared_) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            d.label = label;
    }
}

void DataSet::open()
{
    if (isActive())
        return;
    rows_.clear();
    if (isMemory()) {
        fields_ = declared_;
    } else {
        readRows();
        if (!updateTableSet_)
            detectUpdateTable();
    }
    modified_ = false;
    // No row index, nor the -1 of an empty dataset, equals -2. If controls are disabled during
    // open, the forced scroll below records nothing, and this value still makes the next unforced
    // one count as a change.
    lastScrolled_ = -2;
    // No notification here: afterScroll has to wait until the Browse state is set and views have
    // heard rowsReset.
    setCurrent(rows_.isEmpty() ? -1 : 0, false);
    bof_ = true;
    eof_ = rows_.isEmpty();
    setState(State::Browse);
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    scrolled(true);
}

// A pending edit is dropped, not posted; callers that want it saved must post first.
void DataSet::close()
{
    if (!isActive())
        return;
    endRead();
    ++readGeneration_;
    // Freeing a long list takes a turn of the event loop far longer than a frame: a worker frees
    // it. The rows hold plain values only, and nothing points into them once they are moved out.
    if (rows_.size() >= 16'384)
        QThreadPool::globalInstance()->start([rows = std::move(rows_)]() mutable { rows = {}; });
    // Covers the short list that was not handed to a worker, and makes sure that a moved-from list
    // is empty too.
    rows_.clear();
    saved_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    if (!isMemory())
        fields_.clear();
    setState(State::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
}

// Accepts only a plain select whose single table name is followed by the end, where or order.
// "select a from Item where a = 1" gives Item; "from Item i", "from a, b" or a group by gives no
// match, and the dataset then has no table to write to.
void DataSet::detectUpdateTable()
{
    static const QRegularExpression re(
        u"^\\s*select\\s+.+?\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:$|where\\b|order\\b)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The pattern stops looking after where, so a join further on, in a subquery say, has to be
    // ruled out separately.
    const QRegularExpressionMatch m = re.match(sql_);
    if (!m.hasMatch() || sql_.contains(u" join "_s, Qt::CaseInsensitive))
        return;
    updateTable_ = m.captured(1);
    keyField_ = conn_->primaryKeyOf(updateTable_);
}

// Returns -1 when no key is known or the select did not include it. refresh then falls back to the
// row position, and updates and deletes throw in keyValue.
int DataSet::keyColumn() const
{
    return keyField_.isEmpty() ? -1 : fieldIndex(keyField_);
}

// A column is written only if it comes from the update table. When some columns name their origin,
// one without an origin is taken as an expression and left out of the statements.
bool DataSet::writable(int column) const
{
    const FieldDef &d = fields_[column];
    if (d.calculated)
        return false;
    if (d.originTable.isEmpty()) {
        // Drivers that do not name the origin: every column of a single-table select.
        for (const FieldDef &f : fields_) {
            if (!f.originTable.isEmpty())
                return false;
        }
        return true;
    }
    return d.originTable.compare(updateTable_, Qt::CaseInsensitive) == 0;
}

// Cancels a pending edit, reads everything again and returns to the same record by key. If the
// current row was 3 with key 17 and 17 now stands at 5, row 5 becomes current; if 17 is gone, row
// 3 does, or the last row of a shorter list.
void DataSet::refresh()
{
    if (!isActive())
        return;
    if (isEditing())
        cancel();
    if (isMemory())
        return;
    const int kc = keyColumn();
    // Copied before the rows are cleared, since it could not be read afterwards.
    const QVariant key = (kc >= 0 && cur_ >= 0) ? rows_[cur_][kc] : QVariant();
    const int oldPos = cur_;
    rows_.clear();
    readRows();
    // The record looked for may lie beyond the part read so far.
    fetchAll();
    int pos = rows_.isEmpty() ? -1 : std::clamp(oldPos, 0, int(rows_.size()) - 1);
    if (key.isValid() && !key.isNull()) {
        for (int i = 0; i < rows_.size(); ++i) {
            if (sameValue(rows_[i][kc], key)) {
                pos = i;
                break;
            }
        }
    }
    cur_ = pos;
    bof_ = pos <= 0;
    eof_ = rows_.isEmpty();
    Q_EMIT rowsReset();
    scrolled(true);
}

// Values are matched to columns by position and converted to the kind of each field. Extra values
// are dropped and missing ones stay null: with three columns, a row of two values gets a null
// third. The columns must exist already, so a memory dataset has to be opened first.
void DataSet::loadRows(const QList<QVariantList> &rows)
{
    rows_.clear();
    rows_.reserve(rows.size());
    const int width = int(fields_.size());
    for (const QVariantList &values : rows) {
        Row r(width);
        for (int i = 0; i < width && i < values.size(); ++i)
            r[i] = coerce(i, values[i]);
        rows_.append(std::move(r));
    }
    calcRows(0);
    setCurrent(rows_.isEmpty() ? -1 : 0, false);
    bof_ = true;
    eof_ = rows_.isEmpty();
    Q_EMIT rowsReset();
    scrolled(true);
}

// Empties the list only; no statement is sent, so database records stay.
void DataSet::emptyTable()
{
    if (!isActive())
        return;
    rows_.clear();
    saved_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    setState(State::Browse);
    Q_EMIT rowsReset();
    scrolled(true);
}

void DataSet::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    Q_EMIT stateChanged(s);
}

// While controls are disabled nothing is recorded either; enableControls makes up for it with one
// forced signal.
void DataSet::scrolled(bool force)
{
    if (controlsDisabled_ > 0)
        return;
    if (force || lastScrolled_ != cur_) {
        lastScrolled_ = cur_;
        Q_EMIT afterScroll();
    }
}

// Post runs before cur_ changes, so when it throws the record being edited stays current. Setting
// the same row again leaves the edit open.
void DataSet::setCurrent(int row, bool notify)
{
    if (row != cur_ && isEditing())
        post();
    cur_ = row;
    if (notify)
        scrolled();
}

void DataSet::first()
{
    if (!isActive())
        return;
    setCurrent(rows_.isEmpty() ? -1 : 0, true);
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void DataSet::last()
{
    if (!isActive())
        return;
    // The true last row is known only when the rest has been read.
    fetchAll();
    setCurrent(int(rows_.size()) - 1, true);
    eof_ = true;
    bof_ = rows_.isEmpty();
}

// Reads another chunk when the current row is the last one held. At the real end cur_ stays on the
// last row and only eof_ turns true, which is what ends a loop over the rows.
void DataSet::next()
{
    if (!isActive())
        return;
    if (cur_ + 1 >= rows_.size())
        fetchMore(fetchChunk_);
    if (cur_ + 1 < rows_.size()) {
        setCurrent(cur_ + 1, true);
        bof_ = false;
        eof_ = false;
    } else {
        // No row change happens here, so setCurrent is not called and the edit has to be posted
        // explicitly.
        if (isEditing())
            post();
        eof_ = true;
    }
}

void DataSet::prior()
{
    if (!isActive())
        return;
    if (cur_ > 0) {
        setCurrent(cur_ - 1, true);
        eof_ = false;
        bof_ = false;
    } else {
        if (isEditing())
            post();
        bof_ = true;
    }
}

// Only rows already read can be reached. eof_ stays false even on the last row; a following next()
// that finds nothing more sets it.
void DataSet::moveTo(int row)
{
    if (!isActive() || row < 0 || row >= rows_.size())
        return;
    setCurrent(row, true);
    bof_ = row == 0;
    eof_ = false;
}

bool DataSet::locate(const QString &f, const QVariant &value, int options)
{
    return locate(QStringList{f}, QVariantList{value}, options);
}

// Makes the first row matching all the fields current; without a match the position stays as it
// was. An unknown field throws before any row is compared, and a field without a value is searched
// for as null.
bool DataSet::locate(const QStringList &fieldNames, const QVariantList &values, int options)
{
    if (!isActive())
        return false;
    fetchAll();
    QVector<int> cols;
    for (const QString &f : fieldNames) {
        const int c = fieldIndex(f);
        if (c < 0)
            throw DbError(DbError::Kind::Other, u"字段不存在：%1"_s.arg(f));
        cols.append(c);
    }
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < rows_.size(); ++r) {
        bool all = true;
        for (int k = 0; k < cols.size() && all; ++k) {
            const QVariant &have = rows_[r][cols[k]];
            const QVariant want = k < values.size() ? values[k] : QVariant();
            const FieldKind kind = fields_[cols[k]].kind;
            if (kind == FieldKind::String) {
                // Decided before the conversion to text, where null would become "" and match
                // empty strings, or as a partial key match every text.
                if (have.isNull() || want.isNull()) {
                    all = have.isNull() == want.isNull();
                    continue;
                }
                const QString h = have.toString();
                const QString w = want.toString();
                all = (options & PartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                // The wanted value is converted to the kind of the column first, so "5" finds the
                // integer 5. PartialKey has no effect on these kinds.
                all = sameValue(have, coerce(cols[k], want));
            }
        }
        if (all) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

void DataSet::disableControls()
{
    ++controlsDisabled_;
}

// Calls nest, and only the one that brings the counter to zero signals; a call without a matching
// disableControls does nothing.
void DataSet::enableControls()
{
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0)
        scrolled(true);
}

QVariant DataSet::value(const QString &f) const
{
    const int c = fieldIndex(f);
    if (c < 0)
        throw DbError(DbError::Kind::Other, u"字段不存在：%1"_s.arg(f));
    return value(c);
}

// While calculated fields are worked out, values come from the row being calculated, which need
// not be the current one.
QVariant DataSet::value(int column) const
{
    return value(inCalc_ ? calcRow_ : cur_, column);
}

// Any position outside the list gives an invalid value, so reading with cur_ at -1 on an empty
// dataset is allowed.
QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size())
        return {};
    return rows_[row][column];
}

bool DataSet::isNull(const QString &f) const
{
    const QVariant v = value(f);
    return !v.isValid() || v.isNull();
}

QString DataSet::text(const QString &f) const
{
    const int c = fieldIndex(f);
    if (c < 0)
        throw DbError(DbError::Kind::Other, u"字段不存在：%1"_s.arg(f));
    return displayText(fields_[c], value(c));
}

QString DataSet::text(int row, int column) const
{
    if (column < 0 || column >= fields_.size())
        return {};
    return displayText(fields_[column], value(row, column));
}

// The meaning of displayFormat depends on the kind: a number of places for decimals ("2"), a date
// pattern for date-times. A decimal format that is not a number falls back to the plain form.
// Without a pattern, a time of exactly midnight is left out and only the date is shown.
QString DataSet::displayText(const FieldDef &def, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (def.kind) {
    case FieldKind::Decimal: {
        const Decimal d = Decimal::fromVariant(v);
        bool ok = false;
        const int places = def.displayFormat.toInt(&ok);
        return ok ? d.toString(places) : d.toString();
    }
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!def.displayFormat.isEmpty())
            return dt.toString(def.displayFormat);
        return dt.time() == QTime(0, 0) ? dt.toString(u"yyyy-MM-dd"_s) : dt.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    case FieldKind::Boolean:
        return v.toBool() ? u"是"_s : u"否"_s;
    case FieldKind::Blob:
        return u"(BLOB)"_s;
    default:
        return v.toString();
    }
}

// Null stays null, and for numbers, booleans and dates blank text becomes null as well. Text that
// cannot be read as an Integer, Decimal or DateTime gives null instead of an error.
QVariant DataSet::coerceTo(FieldKind kind, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    const auto blankText = [&v] { return v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty(); };
    switch (kind) {
    case FieldKind::String:
        return v.toString();
    case FieldKind::Integer: {
        if (blankText())
            return {};
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // Values outside the int range stay 64-bit: 5 is kept as an int, 3000000000 as a
        // qlonglong.
        if (ok)
            return (n >= INT_MIN && n <= INT_MAX) ? QVariant(int(n)) : QVariant(n);
        // Text with a fraction fails the integer conversion and goes through Decimal, where the
        // division drops the fraction: "12.7" becomes 12.
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? QVariant(int(d.raw() / Decimal::Unit)) : QVariant();
    }
    case FieldKind::Boolean: {
        if (blankText())
            return {};
        if (v.metaType().id() == QMetaType::QString) {
            // Only these four words mean true, whatever their case or surrounding spaces; other
            // text is false.
            const QString s = v.toString().trimmed().toLower();
            return QVariant(s == u"true" || s == u"1" || s == u"t" || s == u"yes");
        }
        return QVariant(v.toBool());
    }
    case FieldKind::DateTime:
        return storedDateTime(v);
    case FieldKind::Decimal: {
        if (blankText())
            return {};
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? QVariant::fromValue(d) : QVariant();
    }
    case FieldKind::Float:
        if (blankText())
            return {};
        return v.toDouble();
    case FieldKind::Blob:
        return v.toByteArray();
    }
    return v;
}

QVariant DataSet::storedDateTime(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // Rebuilt from date and time alone, so the clock reading is kept and a zone or offset is
        // dropped without conversion: 10:00 UTC becomes 10:00 local time.
        return QDateTime(dt.date(), dt.time());
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString text = v.toString();
    // The stored form is tried first, and the general parser only gets what it does not recognise.
    if (const std::optional<QDateTime> fast = stored::parseStoredForm(text))
        return *fast;
    const QDateTime dt = Connection::parseDateTime(text);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

void DataSet::setValue(const QString &f, const QVariant &v)
{
    const int c = fieldIndex(f);
    if (c < 0)
        throw DbError(DbError::Kind::Other, u"字段不存在：%1"_s.arg(f));
    setValue(c, v);
}

void DataSet::setValue(int column, const QVariant &v)
{
    // A calculation writes straight into its row: no edit state, no modified mark and no signals,
    // so it cannot start an edit or a post.
    if (inCalc_) {
        rows_[calcRow_][column] = coerce(column, v);
        return;
    }
    if (!isActive())
        throw DbError(DbError::Kind::NotOpen, u"数据集未打开"_s);
    if (!isEditing())
        edit();
    const QVariant nv = coerce(column, v);
    // Taken after edit(), whose beforeEdit hook runs foreign code that might change the list and
    // leave an earlier reference dangling.
    Row &row = rows_[cur_];
    if (sameValue(row[column], nv) && row[column].isNull() == nv.isNull())
        return;
    row[column] = nv;
    modified_ = true;
    // Runs before the signals so that views already read the new calculated values.
    if (!fields_[column].calculated)
        runCalc(cur_);
    Q_EMIT fieldChanged(fields_[column].name);
    Q_EMIT rowChanged(cur_);
}

// The calcFields hook reads and writes through value() and setValue(), which inCalc_ directs to
// this row. The flag also stops a nested run, and it is cleared on an exception, or later reads
// would keep going to calcRow_.
void DataSet::runCalc(int row)
{
    if (!calcFields || inCalc_)
        return;
    bool any = false;
    for (const FieldDef &d : std::as_const(fields_))
        any = any || d.calculated;
    if (!any)
        return;
    inCalc_ = true;
    calcRow_ = row;
    try {
        calcFields(*this);
    } catch (...) {
        inCalc_ = false;
        throw;
    }
    inCalc_ = false;
}

void DataSet::append()
{
    addRow(true);
}

void DataSet::insert()
{
    addRow(false);
}

void DataSet::addRow(bool atEnd)
{
    if (!isActive())
        throw DbError(DbError::Kind::NotOpen, u"数据集未打开"_s);
    if (isEditing())
        post();
    // All rows must be in before the new one, or rows read later would land behind an appended
    // record.
    fetchAll();
    // Insert takes the place of the current row and pushes it down: with row 2 current, the new
    // record is 2 and the old one becomes 3. In an empty list it is row 0.
    const int at = atEnd ? int(rows_.size()) : (cur_ < 0 ? 0 : cur_);
    rows_.insert(at, Row(fields_.size()));
    cur_ = at;
    if (atEnd) {
        bof_ = false;
        eof_ = true;
    }
    modified_ = false;
    Q_EMIT rowInserted(cur_);
    // Set before the afterInsert hook, so that default values it sets do not call edit() and turn
    // the new record into an update.
    setState(State::Insert);
    if (afterInsert)
        afterInsert(*this);
    runCalc(cur_);
    scrolled(true);
}

void DataSet::edit()
{
    if (!isActive())
        throw DbError(DbError::Kind::NotOpen, u"数据集未打开"_s);
    if (isEditing())
        return;
    if (cur_ < 0)
        throw DbError(DbError::Kind::Other, u"没有可编辑的记录"_s);
    // Runs before anything has changed, so a hook that throws refuses the edit without leaving
    // traces.
    if (beforeEdit)
        beforeEdit(*this);
    // Serves cancel as the row to restore, and the update as the source of changed columns and of
    // the old key.
    saved_ = rows_[cur_];
    modified_ = false;
    setState(State::Edit);
}

// The editing state is left only after the write has succeeded. When beforePost or the statement
// throws, the record and its saved copy remain, so the user can correct it or cancel.
void DataSet::post()
{
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    const bool toDb = !isMemory() && !updateTable_.isEmpty();
    if (toDb) {
        // A new record is sent even when nothing was set after the insert; an edited one without
        // changes sends nothing.
        if (state_ == State::Insert)
            writeInsert(rows_[cur_]);
        else if (modified_)
            writeUpdate(rows_[cur_], saved_);
    } else if (!isMemory() && modified_) {
        throw DbError(DbError::Kind::Other, u"数据集不能保存：未指定更新的表"_s);
    }
    saved_.clear();
    modified_ = false;
    setState(State::Browse);
    Q_EMIT rowChanged(cur_);
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    // Leave the editing state before views hear of the change, so that nothing they do in
    // response (moving the current record) posts the cancelled record.
    const bool inserting = state_ == State::Insert;
    // Kept because cur_ may change below, while the signal must name the row that was removed or
    // restored.
    const int row = cur_;
    if (inserting) {
        rows_.removeAt(row);
        cur_ = rows_.isEmpty() ? -1 : std::min(row, int(rows_.size()) - 1);
    } else {
        rows_[cur_] = saved_;
    }
    saved_.clear();
    modified_ = false;
    bof_ = cur_ <= 0;
    eof_ = rows_.isEmpty();
    setState(State::Browse);
    if (inserting)
        Q_EMIT rowRemoved(row);
    else
        Q_EMIT rowChanged(row);
    scrolled(true);
}

// Takes a row out of the list without deleting its record in the database. The current record
// stays current: with row 5 current, removing row 2 makes it row 4. If the current row itself
// goes, the one after it moves up, or the previous one is used at the end.
void DataSet::discardRow(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    const bool current = row == cur_;
    if (current && isEditing()) {
        saved_.clear();
        modified_ = false;
    }
    rows_.removeAt(row);
    if (row < cur_ || cur_ >= rows_.size())
        --cur_;
    if (rows_.isEmpty())
        cur_ = -1;
    else if (cur_ < 0)
        cur_ = 0;
    if (current)
        setState(State::Browse);
    Q_EMIT rowRemoved(row);
    scrolled(true);
}

void DataSet::remove()
{
    if (!isActive() || cur_ < 0)
        return;
    // A record that was not posted yet has nothing to delete in the database, so cancelling
    // removes it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // Restores the original values first, so that the delete looks for the stored key and not an
    // edited one.
    if (state_ == State::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    // Comes before the row leaves the list, so a failed delete keeps it visible.
    if (!isMemory() && !updateTable_.isEmpty())
        writeDelete(rows_[cur_]);
    const int row = cur_;
    rows_.removeAt(row);
    Q_EMIT rowRemoved(row);
    cur_ = rows_.isEmpty() ? -1 : std::min(row, int(rows_.size()) - 1);
    eof_ = rows_.isEmpty() || cur_ == rows_.size() - 1;
    bof_ = cur_ <= 0;
    if (afterDelete)
        afterDelete(*this);
    scrolled(true);
}

QVariant DataSet::keyValue(const Row &row) const
{
    const int kc = keyColumn();
    if (kc < 0)
        throw DbError(DbError::Kind::Other, u"表 %1 没有主键，不能保存"_s.arg(updateTable_));
    return row[kc];
}

// Null columns are left out of the statement, which lets the database apply its defaults.
// Parameters are named by column index, so values in columns 0 and 3 become :p0 and :p3 whatever
// the fields are called. A record with nothing to write throws.
void DataSet::writeInsert(Row &row)
{
    QStringList cols;
    QStringList holders;
    SqlParams p;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!writable(i) || row[i].isNull())
            continue;
        const QString name = u"p%1"_s.arg(i);
        cols << fields_[i].name;
        holders << u':' + name;
        p.insert(name, row[i]);
    }
    if (cols.isEmpty())
        throw DbError(DbError::Kind::Other, u"没有可保存的字段"_s);
    conn_->exec(u"insert into %1 (%2) values (%3)"_s.arg(updateTable_, cols.join(u", "_s), holders.join(u", "_s)), p);
}

// Sends only the columns that differ from the saved copy. If column 2, Qty, goes from 5 to 6, the
// text is "update T set Qty = :p2 where Id = :oldkey".
void DataSet::writeUpdate(const Row &row, const Row &old)
{
    QStringList sets;
    SqlParams p;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!writable(i))
            continue;
        if (sameValue(row[i], old.value(i)))
            continue;
        const QString name = u"p%1"_s.arg(i);
        sets << fields_[i].name + u" = :"_s + name;
        p.insert(name, row[i]);
    }
    if (sets.isEmpty())
        return;
    // The key comes from the saved row, so a record whose key was edited is still found under its
    // old one.
    p.insert(u"oldkey"_s, keyValue(old));
    const int n = conn_->exec(u"update %1 set %2 where %3 = :oldkey"_s.arg(updateTable_, sets.join(u", "_s), keyField_), p);
    // No row matched the old key. Throwing here keeps post from leaving the edit state as if the
    // record had been saved.
    if (n == 0)
        throw DbError(DbError::Kind::NoRowChanged, u"记录已被删除或修改，未能保存"_s);
}

// The number of changed rows is not examined, so a record already gone from the database simply
// leaves the list too.
void DataSet::writeDelete(const Row &row)
{
    SqlParams p;
    p.insert(u"oldkey"_s, keyValue(row));
    conn_->exec(u"delete from %1 where %2 = :oldkey"_s.arg(updateTable_, keyField_), p);
}

} // namespace mv

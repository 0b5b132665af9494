/*
 * Brings values read from a database into the forms a dataset stores. The kind of a column comes
 * from its declared SQLite type or from the Qt type of its values, and storedForm then converts
 * value by value, with date-times going through a reader that remembers earlier results.
 * TextSharing and ExactFigures keep state about the columns of one result, so their start() has to
 * run before their other methods. TextSharing also counts finished rows to decide which columns
 * are worth looking up.
 */
#include "StoredValues.h"

#include <algorithm>

#include <QByteArray>
#include <cstring>
#include <ctime>

namespace mv::stored {

// The order of the tests decides: "INT" counts anywhere in the name, as in SQLite's own affinity
// rule, so BIGINT is an integer before any prefix is tried. A declared type that matches nothing,
// such as VARCHAR(20), is String with *known true; a missing or empty declaration is String with
// *known false, which lets ExactFigures choose a kind later.
FieldKind kindFromSqliteDecl(const char *decl, bool *known)
{
    *known = decl != nullptr && *decl != '\0';
    if (!*known)
        return FieldKind::String;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("INT"))
        return FieldKind::Integer;
    if (t.startsWith("NUMERIC") || t.startsWith("DECIMAL"))
        return FieldKind::Decimal;
    if (t.startsWith("BOOL"))
        return FieldKind::Boolean;
    // "DATE" has to match as a whole, while the longer names match as prefixes, so DATETIME(3) is
    // a date-time too.
    if (t.startsWith("DATETEXT") || t.startsWith("DATETIME") || t.startsWith("TIMESTAMP") || t == "DATE")
        return FieldKind::DateTime;
    if (t.startsWith("BLOB"))
        return FieldKind::Blob;
    if (t.startsWith("REAL") || t.startsWith("FLOA") || t.startsWith("DOUB"))
        return FieldKind::Float;
    return FieldKind::String;
}

FieldKind kindFromMetaType(int id, bool *known)
{
    *known = true;
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        // The schema keeps every non-integer number as numeric.
        return FieldKind::Decimal;
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldKind::DateTime;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    case QMetaType::QString:
        return FieldKind::String;
    default:
        *known = false;
        return FieldKind::String;
    }
}

void holdSystemZone()
{
    // A TZ that is set but empty counts as set and is left alone.
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    // localtime_r need not look at TZ by itself, so the change is put into effect here.
    tzset();
}

namespace {

// Whether local times on `date` map to one instant each: no change of the zone's offset within a
// span wide enough to hold the local day under any offset (the zone data has no two changes
// within it that cancel out, so equal ends mean no change). Asked of the C library, as Qt does.
bool steadyLocalDay(QDate date)
{
    // 16 hours on either side of a 24-hour day make a span of 56 hours, more than enough for the
    // offsets in use, from -12 to +14 hours.
    constexpr qint64 Margin = 16 * 3600;
    // 1970-01-02 has Julian day 2440589, so its start comes out as 1 * 86400.
    const qint64 start = (date.toJulianDay() - 2440588) * 86400; // the day's start in UTC
    const time_t ends[2] = {time_t(start - Margin), time_t(start + 86400 + Margin)};
    struct tm parts[2];
    for (int i = 0; i < 2; ++i) {
        // A time the C library cannot convert counts as unsteady, which makes parseStoredForm give
        // up on the text.
        if (!localtime_r(&ends[i], &parts[i]))
            return false;
    }
    // The daylight flag is compared as well, since it can change while the offset stays the same.
    return parts[0].tm_gmtoff == parts[1].tm_gmtoff && parts[0].tm_isdst == parts[1].tm_isdst;
}

// The digits text[at, at + n) as a number; -1 unless all are ASCII digits.
int digitsAt(const QChar *text, int at, int n)
{
    // Does not look at the length of the text: the caller has to know that at + n lies within it.
    // With four digits at most the number cannot overflow.
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

std::optional<QDateTime> parseStoredForm(const QString &text)
{
    const qsizetype len = text.size();
    // 10 is a date, 16 adds hours and minutes, 19 seconds, and 21 to 23 a point with one to three
    // digits; 20 would be a point with nothing after it. The fixed positions read below rely on
    // this test.
    if (len != 10 && len != 16 && len != 19 && (len < 21 || len > 23))
        return std::nullopt;
    const QChar *c = text.constData();
    if (c[4] != u'-' || c[7] != u'-')
        return std::nullopt;
    const int y = digitsAt(c, 0, 4), mo = digitsAt(c, 5, 2), d = digitsAt(c, 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return std::nullopt;
    int h = 0, mi = 0, s = 0, ms = 0;
    if (len > 10) {
        if ((c[10] != u' ' && c[10] != u'T') || c[13] != u':')
            return std::nullopt;
        // A part that is no number comes back as -1 and is caught by the one test after all the
        // parts are read.
        h = digitsAt(c, 11, 2);
        mi = digitsAt(c, 14, 2);
        if (len > 16) {
            if (c[16] != u':')
                return std::nullopt;
            s = digitsAt(c, 17, 2);
            if (len > 19) {
                if (c[19] != u'.')
                    return std::nullopt;
                // "2024-05-01 08:30:00.5" has 21 characters, so n is 1 and 5 becomes 500 ms; with
                // ".05" n is 2 and 5 becomes 50 ms.
                const int n = int(len) - 20;
                ms = digitsAt(c, 20, n);
                if (ms >= 0)
                    ms *= n == 1 ? 100 : n == 2 ? 10 : 1;
            }
        }
        if (h < 0 || mi < 0 || s < 0 || ms < 0)
            return std::nullopt;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Made first: Qt has the C library read the zone again, which the check below relies on.
    QDateTime dt(date, time);
    // Qt moves a local time that a clock change skips, so a date or time that differs from the one
    // put in shows such a gap. The steady-day test also turns away times that occur twice.
    if (!dt.isValid() || dt.date() != date || dt.time() != time || !steadyLocalDay(date))
        return std::nullopt;
    return dt;
}

QVariant DateTimeReader::read(const QVariant &v)
{
    const int type = v.metaType().id();
    if (type == QMetaType::QString)
        return fromText(v.toString());
    if (type == QMetaType::QDateTime) {
        // The driver's local date-time stands as it is where rebuilding it from its own date and
        // time could not give another instant.
        const QDateTime dt = v.toDateTime();
        if (dt.timeSpec() == Qt::LocalTime && dt.isValid() && steady(dt.date()))
            return v;
    }
    // Takes the rest, among them date-times that are not local and local ones on a day when the
    // offset changes.
    return DataSet::storedDateTime(v);
}

// Remembers one day, which is enough while rows of the same date follow each other. steadyDay_
// starts as a null date, so the first valid date is looked up.
bool DateTimeReader::steady(QDate date)
{
    if (date != steadyDay_) {
        steadyDay_ = date;
        steadyResult_ = steadyLocalDay(date);
    }
    return steadyResult_;
}

QVariant DateTimeReader::fromText(const QString &text)
{
    // hasLast_ is needed because an empty first text would otherwise match the unset lastText_ and
    // return a value that was not read.
    if (hasLast_ && text == lastText_)
        return last_;
    auto it = seen_.constFind(text);
    // Whatever the conversion returns is kept, so a text it can make nothing of is not tried again
    // either.
    if (it == seen_.constEnd())
        it = seen_.insert(text, DataSet::storedDateTime(text));
    hasLast_ = true;
    lastText_ = text;
    last_ = *it;
    return last_;
}

// The fields Qty, Price, Price_Exact give the pair (1, 2) and drop column 2. The outer loop runs
// upwards, which keeps dropped_ ascending as keep() requires. A column with the suffix but no
// figure to match stays an ordinary column.
void ExactFigures::start(QVector<FieldDef> &fields, QVector<bool> &known)
{
    static const QString Suffix = QStringLiteral("_Exact");
    pairs_.clear();
    dropped_.clear();
    for (int j = 0; j < fields.size(); ++j) {
        const QString &name = fields[j].name;
        if (!name.endsWith(Suffix, Qt::CaseInsensitive))
            continue;
        const QStringView figure = QStringView(name).chopped(Suffix.size());
        for (int i = 0; i < fields.size(); ++i) {
            if (i == j || QStringView(fields[i].name).compare(figure, Qt::CaseInsensitive) != 0)
                continue;
            // A kind that is already known stands; Decimal fills in for an undeclared one.
            for (const int c : {i, j}) {
                if (!known[c]) {
                    fields[c].kind = FieldKind::Decimal;
                    known[c] = true;
                }
            }
            pairs_.append({i, j});
            dropped_.append(j);
            break;
        }
    }
}

QVector<FieldDef> ExactFigures::keptFields(const QVector<FieldDef> &fields) const
{
    QVector<FieldDef> kept;
    kept.reserve(fields.size() - dropped_.size());
    for (int i = 0; i < fields.size(); ++i) {
        if (!dropped_.contains(i))
            kept.append(fields[i]);
    }
    return kept;
}

// With columns 1 and 4 dropped, column 5 moves to 3. The result has a meaning for kept columns
// alone: a dropped one gets the place of the next column kept.
int ExactFigures::keptIndex(int column) const
{
    return column - int(std::count_if(dropped_.cbegin(), dropped_.cend(), [column](int d) { return d < column; }));
}

void TextSharing::start(const QVector<FieldKind> &kinds)
{
    // Each vector gets one entry per column, so the methods below can index them by column; caches
    // from an earlier read go at the same time.
    texts_ = QVector<QSet<QString>>(kinds.size());
    byBytes_ = QVector<QHash<QByteArray, QString>>(kinds.size());
    lastBytes_ = QVector<std::string>(kinds.size());
    lastText_ = QVector<QString>(kinds.size());
    sharing_.resize(kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        sharing_[i] = kinds[i] == FieldKind::String;
    rows_ = 0;
}

void TextSharing::share(int column, QVariant &v)
{
    if (!sharing_.value(column) || v.isNull() || v.metaType().id() != QMetaType::QString)
        return;
    QSet<QString> &seen = texts_[column];
    // `text` points into `v`, so it must not be used once `v` is overwritten. That assignment
    // releases the driver's own copy in favour of the shared one.
    const QString &text = *static_cast<const QString *>(v.constData());
    const auto it = seen.constFind(text);
    if (it != seen.cend())
        v = *it;
    else
        seen.insert(text);
}

QString TextSharing::share(int column, const char *text, int bytes)
{
    std::string &last = lastBytes_[column];
    // Compared before sharing_ is asked, so a column that is no longer looked up still reuses the
    // text of the row above.
    if (last.size() == size_t(bytes) && std::memcmp(last.data(), text, size_t(bytes)) == 0)
        return lastText_[column];
    QString s;
    if (!sharing_[column]) {
        s = QString::fromUtf8(text, bytes);
    } else {
        QHash<QByteArray, QString> &seen = byBytes_[column];
        // The key for the look-up merely points at the caller's bytes, which saves a copy when the
        // text is known. The key inserted below is a real copy, since it has to outlive those
        // bytes.
        const auto it = seen.constFind(QByteArray::fromRawData(text, bytes));
        if (it != seen.cend()) {
            s = *it;
        } else {
            s = QString::fromUtf8(text, bytes);
            seen.insert(QByteArray(text, bytes), s);
        }
    }
    last.assign(text, size_t(bytes));
    lastText_[column] = s;
    return s;
}

// Decides once, at row 2048: a column with more than 512 different texts by then is no longer
// looked up and its caches are freed. Texts already handed out stay valid, as each QString holds
// its own reference.
void TextSharing::rowDone()
{
    if (++rows_ != Sample)
        return;
    for (int i = 0; i < sharing_.size(); ++i) {
        // The two sizes are added because a column may be filled through either form of share().
        if (sharing_[i] && texts_[i].size() + byBytes_[i].size() > Sample / 4) {
            sharing_[i] = false;
            texts_[i] = {};
            byBytes_[i] = {};
        }
    }
}

QVariant storedForm(FieldKind kind, QVariant v, DateTimeReader &dates)
{
    // A null of any type becomes an invalid QVariant, so the dataset sees one form of null.
    if (v.isNull())
        return {};
    switch (kind) {
    case FieldKind::String:
        if (v.metaType().id() == QMetaType::QString)
            return v;
        // A value that is not text although the column is, such as a number in a text column, goes
        // on to the general conversion.
        break;
    case FieldKind::DateTime:
        return dates.read(v);
    default:
        break;
    }
    return DataSet::coerceTo(kind, v);
}

} // namespace mv::stored

#pragma once

#include "DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>

// How the data layer reads the values the database libraries hand it into the dataset's stored
// forms: the kind of a column from its declared type, and date-times from their stored texts.
namespace mv::stored {

// The kind of a column of SQLite's declared type `decl`; *known false when it declares none.
FieldKind kindFromSqliteDecl(const char *decl, bool *known);
// The kind of a column whose values the driver gives as `id`; *known false for any other type.
FieldKind kindFromMetaType(int id, bool *known);

// Where the process names no time zone, names the system's own (TZ=":/etc/localtime", which the
// C library and Qt read as the system's zone): with none named, the C library checks the zone file
// again at every conversion of a local time. Called at start, before any other thread runs.
void holdSystemZone();

// The forms the program stores: yyyy-MM-dd, then optionally ' ' or 'T', HH:mm, :ss and a fraction
// of one to three digits. Anything else is left to the general parser, as are days on which the
// zone changes its offset (where it decides which of two instants a local time means).
std::optional<QDateTime> parseStoredForm(const QString &text);

// Turns the date-time values of one read into the dataset's form. A ledger repeats few distinct
// dates, and each new local date-time costs Qt a look-up of the zone, so each distinct text is
// parsed once per read.
class DateTimeReader {
public:
    QVariant read(const QVariant &v);

private:
    bool steady(QDate date);
    QVariant fromText(const QString &text);

    QHash<QString, QVariant> seen_;
    QDate steadyDay_;
    bool steadyResult_ = false;
    bool hasLast_ = false;
    QString lastText_;
    QVariant last_;
};

// A large result repeats the texts of its joined rows (an item's name and model on every line
// of it): equal texts of a column come to share one copy, a text equal to the one above it in its
// column without a look-up. A column whose texts mostly differ stops being looked up after a
// sample of rows.
class TextSharing {
public:
    void start(const QVector<FieldKind> &kinds);
    // A text the driver has made.
    void share(int column, QVariant &v);
    // A text of UTF-8 bytes, made only where no equal one was made before.
    QString share(int column, const char *text, int bytes);
    void rowDone();

private:
    static constexpr int Sample = 2048;
    QVector<QSet<QString>> texts_;
    QVector<QHash<QByteArray, QString>> byBytes_;
    QVector<std::string> lastBytes_;
    QVector<QString> lastText_;
    QVector<bool> sharing_;
    int rows_ = 0;
};

// A figure whose number the database cannot give exactly (SQLite's stock views) comes with a
// column of its name and "_Exact" that holds its exact text where the number is not exact, else
// null: the figure sorts and compares as a number, and is read as the exact text where there is one.
class ExactFigures {
public:
    // Finds the pairs among `fields` and declares both of a pair decimal where `known` has no kind
    // for them yet.
    void start(QVector<FieldDef> &fields, QVector<bool> &known);
    bool any() const { return !pairs_.isEmpty(); }
    // `fields` without the exact columns: the dataset keeps the figures alone.
    QVector<FieldDef> keptFields(const QVector<FieldDef> &fields) const;
    // Where column `column` of a row read stands once the exact columns are dropped.
    int keptIndex(int column) const;
    // A row as read (`read`, emptied) as the dataset keeps it (`row`, room for `width` values and no
    // more): the exact figures in place of their numbers, the exact columns dropped (a null in
    // every row but a few would cost a value a row each).
    void keep(QVector<QVariant> &read, QVector<QVariant> &row, int width) const
    {
        for (const auto &[figure, exact] : pairs_) {
            if (!read[exact].isNull())
                read[figure] = std::move(read[exact]);
        }
        row.reserve(width);
        auto drop = dropped_.cbegin();
        for (int i = 0; i < read.size(); ++i) {
            if (drop != dropped_.cend() && *drop == i)
                ++drop;
            else
                row.append(std::move(read[i]));
        }
        row.resize(width);
        read.clear();
    }

private:
    QVector<std::pair<int, int>> pairs_;
    QVector<int> dropped_; // the exact columns, in ascending order
};

// The stored form of a value read for a field of `kind` (DataSet::coerceTo, with the date-times of
// one read through `dates`); most values come in it already.
QVariant storedForm(FieldKind kind, QVariant v, DateTimeReader &dates);

} // namespace mv::stored

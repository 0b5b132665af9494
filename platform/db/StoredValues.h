#pragma once

#include "DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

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
// of it): equal texts of a column come to share one copy. A column whose texts mostly differ
// stops sharing them after a sample of rows.
class TextSharing {
public:
    void start(const QVector<FieldKind> &kinds);
    void share(int column, QVariant &v);
    void rowDone();

private:
    static constexpr int Sample = 2048;
    QVector<QSet<QString>> texts_;
    QVector<bool> sharing_;
    int rows_ = 0;
};

} // namespace mv::stored

#pragma once

#include "DataSet.h"
#include "StoredValues.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

// How a dataset gets the rows of its statement. The Qt driver hands every value over as a
// QVariant of its own making (on SQLite through a UTF-16 copy of each text); the readers here take
// them from the C libraries' statement handles instead and make the dataset's stored form at once.
namespace mv::rows {

struct Column {
    QString name;
    QString table; // the table the column comes from, where the back end names it
    int size = 0;  // characters, 0 when the back end gives none
    FieldKind kind = FieldKind::String;
    bool known = false; // the kind comes from the column's type
};

class Reader {
public:
    virtual ~Reader() = default;
    const QVector<Column> &columns() const { return columns_; }
    // The kinds the dataset settled on. A value of a column whose kind is known comes in its stored
    // form; one of any other column as the driver gives it, for the dataset to judge. With `share`,
    // equal texts of a column share one copy.
    void start(const QVector<FieldKind> &kinds, const QVector<bool> &known, bool share);
    // Appends one value per column to `row`; false after the last row. Throws DbError.
    virtual bool next(QVector<QVariant> &row) = 0;

protected:
    // The stored form of a value the driver gives (DataSet::coerce for a value just read).
    QVariant stored(int column, QVariant v);
    // The stored form of a text read as UTF-8 bytes, for a known column.
    QVariant storedText(int column, const char *text, int bytes);
    // A text of a String column, shared with an equal one read before where the column repeats.
    QString sharedText(int column, const char *text, int bytes);

    void rowDone();

    QVector<Column> columns_;
    QVector<FieldKind> kinds_;
    QVector<bool> known_;
    stored::DateTimeReader dates_;
    stored::TextSharing texts_;
    bool share_ = false;
};

// Opens the statement with the readers above where the back end allows it, else through the Qt
// driver. `streamed`: the rows are read as they are asked for, while other statements run on the
// connection (PostgreSQL reads them over a side connection of its own, outside a transaction).
std::unique_ptr<Reader> open(Connection &c, const QString &sql, const SqlParams &params, bool streamed);

// The server answers again after a lost connection was opened anew: side connections may be
// asked for again.
void serverReached(Pool &pool);

// Off: every statement is read through the Qt driver (to compare the two).
void setDirectReads(bool on);

} // namespace mv::rows

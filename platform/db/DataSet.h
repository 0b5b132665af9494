#pragma once

#include "Connection.h"
#include "Decimal.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>

namespace mv {

enum class FieldKind { String, Integer, Boolean, DateTime, Decimal, Float, Blob };

// One column of a dataset. Grid titles come from the label; editors take their length from size.
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0;             // characters for text fields, 0 = unlimited
    QString label;            // display label; the name when empty
    bool calculated = false;  // filled by the calc-fields hook, never written back
    bool visible = true;
    bool readOnly = false;
    QString originTable;      // table the column comes from (empty: unknown or expression)
    QString displayFormat;    // date-times: Qt format text; decimals: places as digits ("2")

    QString displayLabel() const { return label.isEmpty() ? name : label; }
};

// Raised by a before-post or before-delete hook to refuse the operation without a message of
// the data layer (the hook shows its own).
class Abort : public std::runtime_error {
public:
    Abort() : std::runtime_error("abort") {}
};

// A dataset: the rows of an SQL statement (or of declared fields only, as an in-memory table),
// a current record, navigation, and editing written back to one table by its key.
// Field names are matched without regard to case (PostgreSQL folds unquoted names).
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)
    enum LocateOption { None = 0, CaseInsensitive = 1, PartialKey = 2 };

    explicit DataSet(QObject *parent = nullptr);
    DataSet(Connection &connection, QObject *parent = nullptr);
    ~DataSet() override;

    Connection &connection() const { return *conn_; }
    void setConnection(Connection &c) { conn_ = &c; }

    // --- statement
    void setSql(const QString &sql);
    QString sql() const { return sql_; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    const SqlParams &params() const { return params_; }
    void clearParams() { params_.clear(); }

    // Posts and deletes go to this table, rows found by the key column. Detected from a
    // "select ... from <table>" without joins when not set.
    void setUpdateTable(const QString &table, const QString &keyField);
    QString updateTable() const { return updateTable_; }
    QString keyField() const { return keyField_; }

    // --- fields
    // Declares a field: before open for an in-memory table; calculated fields and label/size
    // overrides may be declared for SQL datasets too (matched by name after open).
    void addField(const FieldDef &def);
    void addField(const QString &name, FieldKind kind, int size = 0, const QString &label = {});
    void clearFields();
    int fieldCount() const { return int(fields_.size()); }
    const FieldDef &field(int index) const { return fields_[index]; }
    FieldDef &field(int index) { return fields_[index]; }
    const FieldDef &field(const QString &name) const;
    FieldDef &field(const QString &name);
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    void setFieldLabel(const QString &name, const QString &label);

    // --- open and close
    void open();
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    // Reads the rows again and returns to the record with the same key (or the same position).
    void refresh();
    bool isMemory() const { return sql_.isEmpty(); }
    // Large results: with a chunk of n rows, open() reads the first n and the others are read as
    // they are asked for (fetchMore, fetchAll; next() and the calls that need every row - last,
    // locate, refresh, append, insert - read on by themselves). 0, the default: every row at open.
    // Chunks need the kind of every column, declared or from its type.
    void setFetchChunk(int rows) { fetchChunk_ = std::max(rows, 0); }
    int fetchChunk() const { return fetchChunk_; }
    // No more to read: every row read, or the read failed (see isIncomplete).
    bool canFetchMore() const;
    // Throws the read's DbError when it fails; the rows read before it stay.
    void fetchMore(int rows);
    // Throws the read's DbError when it fails, or failed before: the rows are not all there.
    void fetchAll();
    // Reads the rest between other events, a few milliseconds at a time, each turn's rows reported
    // at once; ends by itself when the dataset closes or opens again. A failure is not thrown: it
    // goes to readFailed (to the event loop when nothing receives that).
    void fetchInBackground();
    // The read in chunks failed midway: the rows held are not the whole result.
    bool isIncomplete() const { return failure_ != nullptr; }
    // Its error (null unless isIncomplete()).
    const DbError *readError() const { return failure_.get(); }
    // In-memory tables: drop all rows.
    void emptyTable();

    // --- records
    // The records read so far (all of them unless canFetchMore()).
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int recNo() const { return cur_; } // 0-based, -1 when empty
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool locate(const QString &field, const QVariant &value, int options = None);
    bool locate(const QStringList &fields, const QVariantList &values, int options = None);
    // Keeps the current record and suppresses scroll signals while a block reads other rows.
    void disableControls();
    void enableControls();

    // --- values of the current record (or a given row)
    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    QVariant value(int column) const;
    bool isNull(const QString &field) const;
    QString text(const QString &field) const;                // display text
    QString text(int row, int column) const;
    QString asString(const QString &field) const { return value(field).toString(); }
    int asInt(const QString &field) const { return value(field).toInt(); }
    bool asBool(const QString &field) const { return value(field).toBool(); }
    Decimal asDecimal(const QString &field) const { return Decimal::fromVariant(value(field)); }
    QDateTime asDateTime(const QString &field) const { return value(field).toDateTime(); }
    // Assigns a field of the current record; a dataset in browse state goes into edit first.
    void setValue(const QString &field, const QVariant &v);
    void setValue(int column, const QVariant &v);
    // The stored form of a value for a field's kind (text to number, and so on).
    QVariant coerce(int column, const QVariant &v) const { return coerceTo(fields_[column].kind, v); }
    static QVariant coerceTo(FieldKind kind, const QVariant &v);
    // The value of a date-time field for a stored value: a local date-time, or null when the
    // value is no date (texts in the stored forms, then whatever Connection::parseDateTime reads).
    static QVariant storedDateTime(const QVariant &v);
    static QString displayText(const FieldDef &def, const QVariant &v);

    // --- editing
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool isModified() const { return modified_; }
    void append();        // new record at the end
    void insert();        // new record before the current one
    void edit();
    void post();          // writes back (SQL datasets with an update table); throws DbError
    void cancel();
    void remove();        // deletes the current record (and its row); throws DbError
    // Forgets the editing without writing (for example after a refused post, to drop the row).
    void discardRow(int row);

    // --- hooks (events of the dataset)
    std::function<void(DataSet &)> afterInsert;   // a new record was made (defaults go here)
    std::function<void(DataSet &)> beforePost;    // throw Abort to refuse
    std::function<void(DataSet &)> afterPost;
    std::function<void(DataSet &)> beforeDelete;  // throw Abort to refuse
    std::function<void(DataSet &)> afterDelete;
    std::function<void(DataSet &)> beforeEdit;
    // Fills the calculated fields of the current record; may call setValue on them only.
    std::function<void(DataSet &)> calcFields;

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterScroll();                      // the current record changed
    void stateChanged(mv::DataSet::State state);
    void fieldChanged(const QString &field); // a value of the current record changed
    // For views: the shape of the rows.
    void rowsReset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowsFetched(int first, int last); // appended by fetchMore()
    void allRowsFetched();                 // a read in chunks has read its last row
    // A read in chunks failed after the rows read before the failure were reported; `thrown`:
    // the error went to the caller of the call that read (else the background read ended on it).
    void readFailed(const mv::DbError &error, bool thrown);

protected:
    // An open memory table: its rows replaced by these, a value for each field in order.
    void loadRows(const QList<QVariantList> &rows);

private:
    using Row = QVector<QVariant>;
    struct PendingRead;
    // Reads up to `limit` more rows of the open read; the number read.
    int readMore(int limit, qint64 budgetNs = 0);
    // fetchMore's work: reads, reports the rows, and on a failure marks the read failed.
    void fetchSome(int rows, qint64 budgetNs, bool throwing);
    void calcRows(int from);
    void setState(State s);
    // A new empty record at the end or before the current one, in insert state.
    void addRow(bool atEnd);
    void scrolled(bool force = false);
    void readRows();
    // Ends the read left open and forgets a failed one.
    void endRead();
    void detectUpdateTable();
    void runCalc(int row);
    void writeInsert(Row &row);
    void writeUpdate(const Row &row, const Row &old);
    QVariant keyValue(const Row &row) const;
    void writeDelete(const Row &row);
    int keyColumn() const;
    bool writable(int column) const;
    void setCurrent(int row, bool notify);

    Connection *conn_;
    QString sql_;
    SqlParams params_;
    QString updateTable_;
    QString keyField_;
    bool updateTableSet_ = false;
    QVector<FieldDef> fields_;
    QVector<FieldDef> declared_;
    QVector<Row> rows_;
    Row saved_;         // the record before edit (edit state), for cancel and the key
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Inactive;
    bool modified_ = false;
    int controlsDisabled_ = 0;
    bool inCalc_ = false;
    int calcRow_ = -1;
    int lastScrolled_ = -2;
    int fetchChunk_ = 0;
    std::unique_ptr<PendingRead> pending_;
    std::unique_ptr<DbError> failure_;
    // Reading a turn of the background read: about a third of a frame, so that a key, a paint or
    // another request never waits long.
    static constexpr qint64 BackgroundTurnNs = 6'000'000;
    int readGeneration_ = 0;       // counts the reads started, so that a chain ends with its read
    int backgroundGeneration_ = -1; // the read the background chain is on
};

// The in-memory table of the dialogs: declared fields, no SQL, never written to the database.
class MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr) : DataSet(parent) {}
    // Opens an empty table with the declared fields.
    void createTable() { close(); open(); }
    // Opens the table holding these rows, a value for each declared field in order, at once.
    void createTable(const QList<QVariantList> &rows)
    {
        createTable();
        loadRows(rows);
    }
};

} // namespace mv

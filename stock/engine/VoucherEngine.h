#pragma once

#include "LedgerTables.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace mv {
class Connection;
class DataSet;
class Decimal;
} // namespace mv

// A value that holds nothing: invalid or null.
inline bool isBlankValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The request for a voucher number.
struct TDanJuBianHaoPara {
    QString Prefix;        // ends in "-", e.g. "CPTK-"
    QString NumberField;   // column of the voucher number
    QString SequenceField; // column that orders the headers by creation
    QString TableName;     // header table
    QString DateField;     // voucher date, whose year and month select the serial
    QDateTime BaseDate;    // the number is made for this date's month
};

// The next voucher number of the month of p.BaseDate: prefix, "yyyy-MM" and a serial of at least
// three digits continued from the voucher of that month created last (by p.SequenceField). Runs
// on `query`, which is left open.
QString MakeVoucherNumber(mv::DataSet &query, const TDanJuBianHaoPara &p);

// Deletes the rows of `table` whose `keyField` equals `value`. No transaction of its own; database
// errors are thrown to the caller.
void DeleteRecordByKey(mv::Connection &c, const QString &table, const QString &keyField, const QString &value);
// The same on the main connection.
void DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value);

// One chosen row a new line is made from: the item, and for the machines issued or returned the
// warehouse or customer and the factory number.
struct VoucherLineSource {
    QString itemKey;
    QString scopeKey;
    QString factoryNumber;
};

// The first check a voucher header fails, in the order the checks run.
enum class HeaderFault { None, DateMissing, NumberMissing, TypeMissing, WareHouseMissing, PartyMissing, PartyUnknown };

// A header as the checks see it: what its editors hold.
struct HeaderEntry {
    QVariant date;
    QString number;
    QVariant typeKey;
    QVariant wareHouseKey;
    QVariant partyKey;
    QString partyText; // the party as typed, which may name no party
};

// What a voucher of one ledger does to the database: its number, the checks and the write of its
// header, its delete, its lines and their amounts. It shows nothing: refusals come back as results
// and database failures as exceptions (mv::DbError), which the ledger window turns into prompts.
class VoucherEngine : public QObject {
    Q_OBJECT
public:
    VoucherEngine(const TaiZhangTables &descriptor, mv::Connection &connection, QObject *parent = nullptr);
    ~VoucherEngine() override;

    const TaiZhangTables &descriptor() const { return desc_; }
    mv::Connection &connection() const { return conn_; }
    // The datasets it runs on: numbers and sequences (QueryID) and the header write (DSet_Content).
    mv::DataSet *numberQuery() const { return numbers_; }
    mv::DataSet *headerWriter() const { return writer_; }

    // The number of a new voucher dated `day`.
    QString nextNumber(const QDate &day);
    // The highest Sequence of `table` plus one, 1 for an empty table.
    int nextSequence(const QString &table);

    HeaderFault checkHeader(const HeaderEntry &entry) const;
    // Writes the header held in `buffer` (a record with the columns of the header table, its
    // number trimmed first): a new voucher (null key) gets a key and the next Sequence, a stored
    // one is written over. Stamps the operator and the time; returns the key. Throws DbError
    // (NoRowChanged when the stored voucher is gone); nothing is written then.
    QString saveHeader(mv::DataSet &buffer, const QString &operatorName);
    // Deletes a voucher's header in one transaction, running `beforeCommit` inside it. A voucher
    // whose lines still refer to it is refused (DbError::isReferenceViolation) and nothing goes.
    void deleteVoucher(const QString &key, const std::function<void()> &beforeCommit = {});

    // Opens `lines` on the lines of the voucher `voucherKey`, writing back to the line table.
    void openLines(mv::DataSet &lines, const QString &voucherKey) const;
    // Quantity x unit price to two places, exactly (half away from zero); null when either is.
    static QVariant lineAmount(const QVariant &quantity, const QVariant &price);
    // Whether the amount column keeps the amount of `quantity` x `price`.
    static bool lineAmountFits(const mv::Decimal &quantity, const mv::Decimal &price);

    // The rules of a line being edited in `lines` (opened by openLines), one for each event:
    // The refusal of `value` typed into field `field` of row `row` (empty when it is taken): a
    // quantity or price whose line amount the amount column cannot keep.
    QString lineEntryRefusal(const mv::DataSet &lines, int row, int field, const QVariant &value) const;
    // The amount shown while the line is typed (the calculated Cal_StockTotalPrice).
    void calcLineAmount(mv::DataSet &lines) const;
    // Before a line is written: the amount stored in the total column, as shown.
    void prepareLinePost(mv::DataSet &lines) const;
    // Writes the line being edited, through prepareLinePost; nothing when none is. Throws
    // DbError when the database refuses it; the line stays in edit then.
    void postLine(mv::DataSet &lines) const;

    struct LinesAdded {
        int added = 0;
        int gone = 0; // chosen rows whose source row is gone
    };
    // Adds a line of `voucherKey` for each row, in order, from its source row (a row whose source
    // is gone is counted and skipped), in one transaction with a savepoint for each line. A line
    // that fails ends the run: it is undone, the lines before it are committed, and its error is
    // thrown. `lines` then shows the voucher's stored lines, on the last one added.
    LinesAdded addLines(mv::DataSet &lines, const QString &voucherKey, const QList<VoucherLineSource> &rows,
                        const QString &operatorName);

private:
    class LineStatements;
    // Writes one line from its source row; its key, or empty when the source row is gone.
    QString insertLine(LineStatements &statements, const QString &voucherKey, const VoucherLineSource &row,
                       const QString &operatorName, int sequence);

    const TaiZhangTables &desc_;
    mv::Connection &conn_;
    mv::DataSet *numbers_;
    mv::DataSet *writer_;
};

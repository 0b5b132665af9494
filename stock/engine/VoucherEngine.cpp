/*
 * Numbers, checks, saves and deletes the vouchers of one ledger and adds lines to them, with the
 * table and column names taken from its descriptor. A header goes from the caller's buffer through
 * writer_ into the database, while numbers_ serves the queries for the next number and sequence.
 * New lines are copied from source rows by two prepared statements, inside one transaction with a
 * nested one per line. For amounts, calcLineAmount must run before prepareLinePost, which stores
 * what the first one computed.
 */
#include "VoucherEngine.h"

#include "core/RuleFunctions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// With the prefix PJRK- and a day in March 2024 this gives PJRK-2024-03-001.
QString firstSerial(const TDanJuBianHaoPara &p)
{
    return p.Prefix + p.BaseDate.toString(u"yyyy-MM"_s) + u"-001"_s;
}

// Accepts ASCII digits only and refuses empty text.
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

// Continues from the row latest by SequenceField, not from the highest number. It only reads: a
// number is taken once a header holding it is posted.
QString MakeVoucherNumber(mv::DataSet &query, const TDanJuBianHaoPara &p)
{
    // The month is a range of the date column, so that the index on it serves the query on both
    // back ends; the rows are those whose year and month are the base date's.
    const QDate firstDay(p.BaseDate.date().year(), p.BaseDate.date().month(), 1);
    query.close();
    query.clearParams();
    query.setSql(u"select "_s + p.NumberField + u" from "_s + p.TableName + u" WHERE "_s + p.DateField
                 + u" >= :FromRiQi AND "_s + p.DateField + u" < :ToRiQi"_s
                 + query.connection().latestRowBy(p.SequenceField));
    // The end is exclusive: for 15 March 2024 the range runs from 1 March 00:00 to before 1 April
    // 00:00, so any time on the 31st counts.
    query.setParam(u"FromRiQi"_s, QDateTime(firstDay, QTime(0, 0)));
    query.setParam(u"ToRiQi"_s, QDateTime(firstDay.addMonths(1), QTime(0, 0)));
    query.open();
    if (query.isEmpty())
        return firstSerial(p);

    const QString latest = query.value(0).toString();
    if (latest.size() < 3)
        return firstSerial(p);
    // The serial is the last three characters; past 999 it is the whole digit run after the last "-".
    QStringView serial = QStringView(latest).right(3);
    // PJRK-2024-03-1000 has four digits after the dash, so the serial is 1000; its last three
    // characters would give 000 and start the count again.
    const qsizetype dash = latest.lastIndexOf(u'-');
    if (dash >= 0 && latest.size() - dash - 1 > 3 && allDigits(QStringView(latest).mid(dash + 1)))
        serial = QStringView(latest).mid(dash + 1);
    if (!allDigits(serial))
        return firstSerial(p);
    bool ok = false;
    const qlonglong n = serial.toLongLong(&ok);
    // A digit run too long for 64 bits fails here and the count starts at 001.
    if (!ok)
        return firstSerial(p);
    // Prefix and month come from the parameters, not from the latest number. Padding never
    // shortens: 007 leads to 008, 999 to 1000.
    return p.Prefix + p.BaseDate.toString(u"yyyy-MM"_s) + u'-' + QString::number(n + 1).rightJustified(3, u'0');
}

// Only the value is bound; table and field names go into the SQL as they are, so they must be
// names fixed in code.
void DeleteRecordByKey(mv::Connection &c, const QString &table, const QString &keyField, const QString &value)
{
    c.exec(u"Delete From "_s + table + u"\n Where "_s + keyField + u" = :FieldValue"_s, {{u"FieldValue"_s, value}});
}

void DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value)
{
    DeleteRecordByKey(mv::ConnectMain(), table, keyField, value);
}

// ---------------------------------------------------------------- VoucherEngine

VoucherEngine::VoucherEngine(const TaiZhangTables &descriptor, mv::Connection &connection, QObject *parent)
    : QObject(parent), desc_(descriptor), conn_(connection), numbers_(new mv::DataSet(connection, this)),
      writer_(new mv::DataSet(connection, this))
{
    numbers_->setObjectName(u"QueryID"_s);
    writer_->setObjectName(u"DSet_Content"_s);
    // The statement serves to learn the header table's columns; posts go to that table by its key.
    writer_->setSql(u"select * from "_s + desc_.headerTable + u" LIMIT 1"_s);
    writer_->setUpdateTable(desc_.headerTable, desc_.keyField);
}

VoucherEngine::~VoucherEngine() = default;

QString VoucherEngine::nextNumber(const QDate &day)
{
    const TDanJuBianHaoPara p{desc_.prefix, desc_.numberField, u"Sequence"_s, desc_.headerTable, desc_.dateField,
                              QDateTime(day, QTime(0, 0))};
    return MakeVoucherNumber(*numbers_, p);
}

// Shares numbers_ with nextNumber, so no result of either may be read from it after the other has
// run.
int VoucherEngine::nextSequence(const QString &table)
{
    return NextFieldValueWhere(*numbers_, u"Sequence"_s, table, QString());
}

// The first fault found is the one reported, so the order of the tests sets which message comes
// first.
HeaderFault VoucherEngine::checkHeader(const HeaderEntry &e) const
{
    if (isBlankValue(e.date))
        return HeaderFault::DateMissing;
    if (e.number.trimmed().isEmpty())
        return HeaderFault::NumberMissing;
    if (isBlankValue(e.typeKey))
        return HeaderFault::TypeMissing;
    if (isBlankValue(e.wareHouseKey))
        return HeaderFault::WareHouseMissing;
    if (isBlankValue(e.partyKey)) {
        if (desc_.partyRequired)
            return HeaderFault::PartyMissing;
        // The supplier may be left out, but a name that names none is not stored as none.
        if (!e.partyText.trimmed().isEmpty())
            return HeaderFault::PartyUnknown;
    }
    return HeaderFault::None;
}

// Inserts when the buffer has no key yet and updates otherwise. The buffer itself is not posted
// and a new key is not written to it; the caller gets the key as the return value.
QString VoucherEngine::saveHeader(mv::DataSet &buffer, const QString &operatorName)
{
    // The number is stored as the checks saw it.
    const QString number = buffer.text(desc_.numberField);
    if (number != number.trimmed())
        buffer.setValue(desc_.numberField, number.trimmed());

    // Copies by column name: buffer fields that the table lacks are skipped, and table columns
    // that the buffer lacks keep what writer_ holds.
    const auto copyBuffer = [&] {
        for (int i = 0; i < writer_->fieldCount(); ++i) {
            const QString name = writer_->field(i).name;
            if (buffer.hasField(name))
                writer_->setValue(i, buffer.value(name));
        }
    };
    QString key = buffer.asString(desc_.keyField);
    try {
        if (isBlankValue(buffer.value(desc_.keyField))) {
            // An earlier save may have left the keyed query and its parameter here.
            writer_->close();
            writer_->clearParams();
            writer_->setSql(u"select * from "_s + desc_.headerTable + u" LIMIT 1"_s);
            writer_->open();
            writer_->append();
            copyBuffer();
            // Key and sequence are set after the copy, since the buffer's blank key would
            // otherwise overwrite the new one.
            key = NewGuidString();
            writer_->setValue(desc_.keyField, key);
            writer_->setValue(u"Sequence"_s, nextSequence(desc_.headerTable));
        } else {
            writer_->close();
            writer_->setSql(desc_.headerSql());
            writer_->setParam(desc_.keyField, key);
            writer_->open();
            // The row has gone since the buffer was filled; the save fails rather than storing the
            // voucher anew.
            if (writer_->isEmpty())
                throw mv::DbError(mv::DbError::Kind::NoRowChanged,
                                  desc_.headerTable + u"：要保存的单据已不存在（"_s + key + u"）"_s);
            writer_->edit();
            copyBuffer();
        }
        // Stamped after the copy, so that the buffer's older operator and time do not win.
        writer_->setValue(u"InputPeople"_s, operatorName);
        writer_->setValue(u"InputDate"_s, QDateTime::currentDateTime());
        writer_->post();
        writer_->close();
    } catch (...) {
        // Drops the half-filled record so that the next save finds writer_ closed.
        writer_->cancel();
        writer_->close();
        throw;
    }
    return key;
}

void VoucherEngine::deleteVoucher(const QString &key, const std::function<void()> &beforeCommit)
{
    mv::Transaction t(conn_, u"删除单据"_s);
    DeleteRecordByKey(conn_, desc_.headerTable, desc_.keyField, key);
    // Runs after the delete but inside the transaction, so an exception from it prevents the
    // commit. An empty function must not be called.
    if (beforeCommit)
        beforeCommit();
    t.commit();
}

void VoucherEngine::openLines(mv::DataSet &lines, const QString &voucherKey) const
{
    lines.close();
    lines.setSql(desc_.linesSql());
    lines.setUpdateTable(desc_.lineTable, desc_.lineKeyField);
    lines.setParam(desc_.keyField, voucherKey);
    lines.open();
}

QVariant VoucherEngine::lineAmount(const QVariant &quantity, const QVariant &price)
{
    if (isBlankValue(quantity) || isBlankValue(price))
        return {};
    return QVariant::fromValue(
        mv::Decimal::mulRound(mv::Decimal::fromVariant(price), mv::Decimal::fromVariant(quantity), 2));
}

// Uses the same two decimals as lineAmount, so the test and the computed amount agree.
bool VoucherEngine::lineAmountFits(const mv::Decimal &quantity, const mv::Decimal &price)
{
    return mv::productFits(quantity, price, 2);
}

namespace {
const QString QuantityField = u"ProductAmount"_s;
// This name serves every ledger, including those whose stored total is SalesTotalPrice.
const QString ShownAmountField = u"Cal_StockTotalPrice"_s;
} // namespace

// Returns the message that refuses an entry, or empty text to let it stand. Fields other than
// quantity and unit price are not judged.
QString VoucherEngine::lineEntryRefusal(const mv::DataSet &lines, int row, int field, const QVariant &value) const
{
    const QString name = lines.field(field).name;
    const bool quantity = name.compare(QuantityField, Qt::CaseInsensitive) == 0;
    if (!quantity && name.compare(desc_.unitPriceField, Qt::CaseInsensitive) != 0)
        return {};
    // The other factor comes from the same row: the price when a quantity is typed, the quantity
    // when a price is.
    const QVariant other = lines.value(row, lines.fieldIndex(quantity ? desc_.unitPriceField : QuantityField));
    bool ok = false;
    const mv::Decimal typed = mv::Decimal::fromVariant(value, &ok);
    // Without two usable numbers there is no product to test, so the entry is not refused here.
    if (!ok || isBlankValue(other))
        return {};
    if (!lineAmountFits(typed, mv::Decimal::fromVariant(other)))
        return mv::amountLimitText();
    // A database that keeps numbers as binary doubles keeps the amount to so many digits.
    const int limit = lines.connection().decimalDigitLimit();
    // Exactly the limit still passes: with a limit of 15, an amount of 1234567890123.45 is
    // accepted and 12345678901234.56 refused. A limit of zero means no such test.
    if (limit > 0 && mv::Decimal::mulRound(typed, mv::Decimal::fromVariant(other), 2).significantDigits() > limit)
        return u"金额超出范围：此数据库的数值最多保存 %1 位有效数字。"_s.arg(limit);
    return {};
}

void VoucherEngine::calcLineAmount(mv::DataSet &lines) const
{
    lines.setValue(ShownAmountField, lineAmount(lines.value(QuantityField), lines.value(desc_.unitPriceField)));
}

// The stored total is copied from the shown amount rather than computed again, so the two agree; a
// blank amount is stored blank.
void VoucherEngine::prepareLinePost(mv::DataSet &lines) const
{
    lines.setValue(desc_.totalPriceField, lines.value(ShownAmountField));
}

// Does nothing when no edit is open, so callers need not ask first.
void VoucherEngine::postLine(mv::DataSet &lines) const
{
    if (lines.isEditing())
        lines.post();
}

// The two statements of adding lines, each prepared once for the whole command and sent again
// for every line: SQLite compiles the line table's balance triggers with every insert it prepares.
class VoucherEngine::LineStatements {
public:
    LineStatements(mv::Connection &c, const TaiZhangTables &d) : conn_(c), source_(c.database()), insert_(c.database())
    {
        // This one list yields both the columns and the placeholders of the insert, so their order
        // cannot drift apart.
        fields_ << d.lineKeyField << d.keyField << d.itemKeyField;
        if (d.finished)
            fields_ << u"FactoryNumber"_s;
        fields_ << u"ProductNumber"_s << u"ProductName"_s << u"ProductModel"_s << u"MeasureUnitKeyID"_s
                << u"MeasureUnitName"_s << u"Sequence"_s << u"IsVisible"_s << u"InputPeople"_s << u"InputDate"_s;
        QStringList holders;
        for (const QString &f : std::as_const(fields_))
            holders << u':' + f;
        prepare(source_, d.sourceSql, sourceNames_);
        prepare(insert_, u"insert into %1 (%2) values (%3)"_s.arg(d.lineTable, fields_.join(u", "_s), holders.join(u", "_s)),
                insertNames_);
    }

    // The source row of a line, positioned on it; false when there is none.
    bool findSource(const mv::SqlParams &params)
    {
        // Only the first row is used. It stays current for sourceValue until insert ends the
        // query.
        send(source_, sourceNames_, params);
        return source_.next();
    }
    QVariant sourceValue(const QString &field) const
    {
        // A column that the source lacks yields an invalid value instead of an error.
        const int i = source_.record().indexOf(field);
        return i < 0 ? QVariant() : source_.value(i);
    }
    void insert(const mv::SqlParams &values)
    {
        // Closes the read before the write; source values must therefore be fetched before this
        // call.
        source_.finish();
        send(insert_, insertNames_, values);
    }

private:
    void prepare(QSqlQuery &q, const QString &sql, QStringList &names)
    {
        q.setForwardOnly(true);
        // Fetches decimals as text where the driver can, so they do not lose digits as doubles.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Named placeholders become positional ones, and names receives them in order, which lets
        // send bind by index.
        if (!q.prepare(mv::Connection::positionalSql(sql, &names)))
            throw mv::DbError::fromSqlError(q.lastError(), sql);
    }
    void send(QSqlQuery &q, const QStringList &names, const mv::SqlParams &params)
    {
        // Every position is bound again for each line, so nothing carries over from the line
        // before.
        for (int i = 0; i < names.size(); ++i)
            q.bindValue(i, conn_.toDriverValue(params.value(names[i])));
        if (!q.exec())
            throw mv::DbError::fromSqlError(q.lastError(), q.lastQuery());
    }

    mv::Connection &conn_;
    QStringList fields_;
    QSqlQuery source_;
    QStringList sourceNames_;
    QSqlQuery insert_;
    QStringList insertNames_;
};

// Returns the new line's key, or empty text when the source row is gone and nothing was written.
// Quantity and price are not set here.
QString VoucherEngine::insertLine(LineStatements &statements, const QString &voucherKey, const VoucherLineSource &row,
                                  const QString &operatorName, int sequence)
{
    mv::SqlParams find{{desc_.itemKeyField, row.itemKey}};
    if (desc_.linesPerMachine()) {
        // For stock-out scopeKey holds a warehouse; for the other per-machine ledger, returns, it
        // holds a customer.
        find.insert(desc_.kind == TaiZhangKind::ChengPinChuKu ? u"WareHouseKeyID"_s : u"CustomerKeyID"_s, row.scopeKey);
        find.insert(u"FactoryNumber"_s, row.factoryNumber);
    }
    if (!statements.findSource(find))
        return {};
    const QString key = NewGuidString();
    mv::SqlParams values{{desc_.lineKeyField, key},
                         {desc_.keyField, voucherKey},
                         {desc_.itemKeyField, row.itemKey},
                         {u"Sequence"_s, sequence},
                         {u"IsVisible"_s, true},
                         {u"InputPeople"_s, operatorName},
                         {u"InputDate"_s, QDateTime::currentDateTime()}};
    if (desc_.linesPerMachine())
        values.insert(u"FactoryNumber"_s, statements.sourceValue(u"FactoryNumber"_s));
    else if (desc_.finished)
        values.insert(u"FactoryNumber"_s, u""_s); // empty text, not null: the user types the serial number
    // The line stores its own copy of the product's texts and unit.
    for (const QString &f : {u"ProductNumber"_s, u"ProductName"_s, u"ProductModel"_s, u"MeasureUnitKeyID"_s,
                             u"MeasureUnitName"_s})
        values.insert(f, statements.sourceValue(f));
    statements.insert(values);
    return key;
}

// Keeps the lines added before a failure. Of five rows where the second is gone and the fourth
// fails, the first and third are stored, the fifth is not tried, and the error is thrown in place
// of the counts.
VoucherEngine::LinesAdded VoucherEngine::addLines(mv::DataSet &lines, const QString &voucherKey,
                                                  const QList<VoucherLineSource> &rows, const QString &operatorName)
{
    LinesAdded result;
    QString lastKey;
    std::exception_ptr failure;
    // The lines shown are those stored, on the last one added; whatever the outcome.
    const auto showStored = [&] {
        if (lastKey.isEmpty())
            return;
        openLines(lines, voucherKey);
        lines.locate(desc_.lineKeyField, lastKey);
    };
    try {
        mv::Transaction command(conn_, u"添加明细"_s);
        const int depth = conn_.transactionDepth();
        // Read once and counted on here; a gone row uses no number, so from 41 the next two stored
        // lines get 41 and 42.
        int sequence = nextSequence(desc_.lineTable);
        // Declared after the transaction, so an exception destroys the statements before the
        // transaction.
        LineStatements statements(conn_, desc_);
        for (const VoucherLineSource &row : rows) {
            try {
                mv::Transaction line(conn_);
                const QString key = insertLine(statements, voucherKey, row, operatorName, sequence);
                line.commit();
                if (key.isEmpty()) {
                    ++result.gone;
                } else {
                    // Set only after the inner commit, so it names a line that was kept.
                    lastKey = key;
                    ++result.added;
                    ++sequence;
                }
            } catch (...) {
                // Leaving the inner block without a commit has already undone this line; the error
                // waits until the earlier ones are committed and shown.
                failure = std::current_exception();
                break;
            }
        }
        // A savepoint that could not be rolled back ended the whole transaction.
        if (conn_.transactionDepth() != depth)
            throw mv::DbError(mv::DbError::Kind::Other, u"添加明细：事务已中止"_s);
        command.commit();
    } catch (...) {
        // Nothing of this run is stored.
        if (!lastKey.isEmpty()) {
            lastKey.clear();
            openLines(lines, voucherKey);
        }
        throw;
    }
    // Outside the try block, because the lines are committed by now and a failure to reopen them
    // must not count as undoing them.
    showStored();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

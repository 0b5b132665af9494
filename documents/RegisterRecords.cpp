/*
 * Checks a register record's number and removes the rows that hang on a record, using the table
 * and field names it was given.
 */
#include "RegisterRecords.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

RegisterRecords::RegisterRecords(RegisterRecordTables tables, mv::Connection &connection)
    : t_(std::move(tables)), conn_(connection)
{
}

RegisterRecords::NumberCheck RegisterRecords::checkNumber(const QString &number, bool newRecord,
                                                          const QString &ownNumber) const
{
    if (number.trimmed().isEmpty())
        return NumberCheck::Empty;
    // An unchanged number would find the record's own row and count as taken, so it passes without
    // a query.
    if (!newRecord && number == ownNumber)
        return NumberCheck::Ok;
    QSqlQuery q = conn_.run(t_.numberCheckSql, {{t_.numberField, number}});
    return q.next() ? NumberCheck::Taken : NumberCheck::Ok;
}

void RegisterRecords::deleteBelongings(int id)
{
    // No transaction is opened here; both deletes stand or fall together only inside the caller's.
    conn_.exec(u"DELETE FROM "_s + t_.historyTable + u" WHERE "_s + t_.keyField + u" = :"_s + t_.keyField,
               {{t_.keyField, id}});
    conn_.exec(u"DELETE FROM "_s + t_.fileTable + u" WHERE CatalogID = :CatalogID"_s, {{u"CatalogID"_s, id}});
}

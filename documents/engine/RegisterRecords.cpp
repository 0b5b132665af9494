/*
 * Derives the table and column names of two registers from one stem each, checks record numbers
 * and clears what hangs on a record before it is deleted. Each set of names is built once, on
 * first use, and a RegisterRecords keeps its own set beside the caller's connection. Names are
 * joined into the SQL text because they cannot be bound; values go in as parameters.
 */
#include "RegisterRecords.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The two registers name their tables and columns alike: D_<stem>Info, <stem>ID, <stem>BianHao ...
RegisterRecordTables tablesOf(const QString &stem)
{
    const QString number = stem + u"BianHao"_s;
    RegisterRecordTables t;
    t.infoTable = u"D_"_s + stem + u"Info"_s;
    t.keyField = stem + u"ID"_s;
    t.numberField = number;
    // For the stem ZhengShu: Select ZhengShuBianHao From D_ZhengShuInfo Where ZhengShuBianHao =
    // :ZhengShuBianHao.
    t.numberCheckSql = u"Select "_s + number + u" From "_s + t.infoTable + u" "_s + u"Where "_s + number + u" = :"_s + number;
    t.historyTable = u"C_"_s + stem + u"_JiLu"_s;
    t.historyKeyField = stem + u"JiLuID"_s;
    t.fileTable = u"C_"_s + stem + u"_File"_s;
    return t;
}

} // namespace

const RegisterRecordTables &ZhengShuRecordTables()
{
    static const RegisterRecordTables t = tablesOf(u"ZhengShu"_s);
    return t;
}

const RegisterRecordTables &BiaoZhunRecordTables()
{
    static const RegisterRecordTables t = tablesOf(u"BiaoZhun"_s);
    return t;
}

RegisterRecords::RegisterRecords(RegisterRecordTables tables, mv::Connection &connection)
    : t_(std::move(tables)), conn_(connection)
{
}

RegisterRecords::NumberCheck RegisterRecords::checkNumber(const QString &number, bool newRecord,
                                                          const QString &ownNumber) const
{
    if (number.trimmed().isEmpty())
        return NumberCheck::Empty;
    // Without this, an unchanged number would find the record's own row and be answered as Taken.
    if (!newRecord && number == ownNumber)
        return NumberCheck::Ok;
    QSqlQuery q = conn_.run(t_.numberCheckSql, {{t_.numberField, number}});
    return q.next() ? NumberCheck::Taken : NumberCheck::Ok;
}

void RegisterRecords::deleteBelongings(int id)
{
    conn_.exec(u"DELETE FROM "_s + t_.historyTable + u" WHERE "_s + t_.keyField + u" = :"_s + t_.keyField,
               {{t_.keyField, id}});
    // File rows hold the record's id in CatalogID, not in a column named after the register's key.
    conn_.exec(u"DELETE FROM "_s + t_.fileTable + u" WHERE CatalogID = :CatalogID"_s, {{u"CatalogID"_s, id}});
}

/*
 * Puts category, record, history and file rows straight into the tables through a given
 * connection, and reads back row counts and the day's log. The suites can so prepare data and
 * check results without going through the code under test. Table and column names are pasted into
 * the SQL text, while values are bound as parameters.
 */
#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>

// Rows of the category trees and registers written straight into their tables, and the day's
// log, as the document suites prepare and check them.
namespace regtest {

using namespace Qt::StringLiterals;

inline void insertCategory(mv::Connection &conn, const QString &table, int id, int parent, const QString &name)
{
    conn.exec(u"insert into %1 (ID, ParentID, Name) values (:i, :p, :n)"_s.arg(table),
              {{u"i"_s, id}, {u"p"_s, parent}, {u"n"_s, name}});
}

// A certificate or standard: `kind` "ZhengShu" or "BiaoZhun".
inline void insertRecord(mv::Connection &conn, const QString &kind, int id, int catalog, const QString &number,
                         const QString &name)
{
    // arg() replaces every %1, so "ZhengShu" yields the table D_ZhengShuInfo and the columns
    // ZhengShuID, ZhengShuBianHao and ZhengShuName.
    conn.exec(u"insert into D_%1Info (%1ID, CatalogID, %1BianHao, %1Name) values (:i, :c, :b, :n)"_s.arg(kind),
              {{u"i"_s, id}, {u"c"_s, catalog}, {u"b"_s, number}, {u"n"_s, name}});
}

inline void insertHistory(mv::Connection &conn, const QString &kind, int id, int record, const QString &number)
{
    conn.exec(u"insert into C_%1_JiLu (%1JiLuID, %1ID, %1BianHao) values (:i, :r, :b)"_s.arg(kind),
              {{u"i"_s, id}, {u"r"_s, record}, {u"b"_s, number}});
}

inline void insertFile(mv::Connection &conn, const QString &kind, int id, int record, const QString &name,
                       const QString &ext, const QByteArray &content)
{
    // The record id is bound once and fills both CatalogID and FileType.
    conn.exec(u"insert into C_%1_File (FileID, CatalogID, FileType, FileName, FileExt, FileContent) "
              u"values (:i, :r, :r, :n, :e, :c)"_s.arg(kind),
              {{u"i"_s, id}, {u"r"_s, record}, {u"n"_s, name}, {u"e"_s, ext}, {u"c"_s, content}});
}

// The condition is inserted as SQL text without the word "where"; an empty one counts the whole
// table.
inline int count(mv::Connection &conn, const QString &table, const QString &where = {})
{
    return conn.scalar(u"select count(*) from "_s + table + (where.isEmpty() ? QString() : u" where "_s + where))
        .toInt();
}

inline QString todaysLog(const QString &appDir)
{
    QFile log(appDir + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
    // A log that does not exist reads as empty text, the same as nothing logged.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}

} // namespace regtest

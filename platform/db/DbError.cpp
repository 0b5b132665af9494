/*
 * Turns a driver's QSqlError into a DbError whose kind tells callers whether to retry, report a
 * constraint or give up. fromSqlError first builds the message, then tests code and text in a
 * fixed order: busy, conflict, lost connection, constraint. The first match decides, and what
 * matches nothing stays Other.
 */
#include "DbError.h"

#include <QStringList>

namespace mv {

using namespace Qt::StringLiterals;

// The base class gets a UTF-8 copy for what(); text_ keeps the QString for display.
DbError::DbError(Kind kind, const QString &text, const QString &nativeCode)
    : std::runtime_error(text.toStdString()), kind_(kind), text_(text), code_(nativeCode)
{
}

QString DbError::busyMessage()
{
    return u"数据库正忙（其他用户正在保存），请稍后再试！"_s;
}

QString DbError::connectionLostMessage()
{
    return u"与数据库服务器的连接已断开，本次操作未能完成（或不能确认已完成），请核对后重试！"_s;
}

DbError DbError::fromSqlError(const QSqlError &e, const QString &context)
{
    const QString code = e.nativeErrorCode();
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // QSqlError::text() already joins driver and database text, so the check keeps the driver's
    // part from appearing twice.
    if (!e.driverText().isEmpty() && !text.contains(e.driverText()))
        text = e.driverText() + u": "_s + text;
    if (!context.isEmpty())
        text += u" ["_s + context + u']';
    Kind kind = Kind::Other;
    const QString lower = text.toLower();
    // SQLite: SQLITE_BUSY / SQLITE_LOCKED and their extended codes; PostgreSQL: lock not available.
    static const QStringList busyCodes{u"5"_s, u"6"_s, u"261"_s, u"262"_s, u"517"_s, u"773"_s, u"55P03"_s};
    // Extended SQLite codes carry the primary code in their low byte: 517 = 2 * 256 + 5, a form of
    // SQLITE_BUSY.
    if (busyCodes.contains(code) || lower.contains(u"database is locked"))
        return DbError(Kind::Busy, text, code);
    if (code == u"40P01" || code == u"40001")
        return DbError(Kind::Conflict, text, code);
    // Connection exceptions, and the server shutting down or ending this session.
    if (code.startsWith(u"08") || code == u"57P01" || code == u"57P02" || code == u"57P03")
        return DbError(Kind::ConnectionLost, text, code);
    if (code.startsWith(u"23")) { // PostgreSQL integrity class
        if (code == u"23503")
            kind = Kind::ReferenceViolation;
        else if (code == u"23505")
            kind = Kind::UniqueViolation;
        else
            kind = Kind::OtherConstraint;
    } else if (code == u"19" || code == u"787" || code == u"1811" || code == u"2067" || code == u"1555"
               || lower.contains(u"constraint failed")) { // SQLite constraint codes
        // Plain 19 does not name the constraint, so the message decides: 19 with "UNIQUE
        // constraint failed: t.c" gives UniqueViolation.
        if (code == u"787" || lower.contains(u"foreign key constraint"))
            kind = Kind::ReferenceViolation;
        else if (code == u"2067" || code == u"1555" || lower.contains(u"unique constraint"))
            kind = Kind::UniqueViolation;
        else
            kind = Kind::OtherConstraint;
    }
    return DbError(kind, text, code);
}

} // namespace mv

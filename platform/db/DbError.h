#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace mv {

// A database failure, carrying the driver's text. A refused delete (the row is still
// referenced) is told apart from other errors by isReferenceViolation().
class DbError : public std::runtime_error {
public:
    enum class Kind { Other, ReferenceViolation, UniqueViolation, OtherConstraint, NotOpen, NoRowChanged, Busy, Conflict, ConnectionLost };

    DbError(Kind kind, const QString &text, const QString &nativeCode = {});
    // Classifies a driver error by its native code (SQLite result code, PostgreSQL SQLSTATE).
    static DbError fromSqlError(const QSqlError &e, const QString &context = {});

    Kind kind() const { return kind_; }
    QString text() const { return text_; }
    QString nativeCode() const { return code_; }
    bool isReferenceViolation() const { return kind_ == Kind::ReferenceViolation; }
    bool isUniqueViolation() const { return kind_ == Kind::UniqueViolation; }
    // Another user held the write lock past the busy timeout: trying again later can succeed.
    bool isBusy() const { return kind_ == Kind::Busy; }
    // The server ended the statement in a deadlock or a serialization failure (PostgreSQL 40P01,
    // 40001): nothing of it stays, and the same statement can succeed when sent again.
    bool isConflict() const { return kind_ == Kind::Conflict; }
    // What the user is told when the database was busy.
    static QString busyMessage();
    // The connection to the database server was lost (PostgreSQL 08xxx, 57P01-57P03, or a socket
    // the server closed). The next work runs on a new connection; what this one did is not known
    // to have happened.
    bool isConnectionLost() const { return kind_ == Kind::ConnectionLost; }
    static QString connectionLostMessage();
    bool isConstraint() const
    {
        return kind_ == Kind::ReferenceViolation || kind_ == Kind::UniqueViolation || kind_ == Kind::OtherConstraint;
    }

private:
    Kind kind_;
    QString text_;
    QString code_;
};

// Raised to end an operation without any further message (for instance a log line that cannot
// be written); the application's event handler swallows it.
class SilentAbort : public std::runtime_error {
public:
    SilentAbort() : std::runtime_error("silent abort") {}
};

} // namespace mv

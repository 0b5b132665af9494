#include "SqliteFile.h"

#include <QFile>
#include <QSqlDriver>
#include <functional>
#include <sqlite3.h>

namespace mv::sqlite {

using namespace Qt::StringLiterals;

namespace {

// The handle still belongs to the driver, so callers use it and leave the closing to the
// connection. The type name is compared first because the cast below reads the variant's bytes as
// a pointer without any check of its own.
sqlite3 *handleOf(Connection &c)
{
    if (!c.isOpen() || c.backend() != Backend::SQLite)
        throw DbError(DbError::Kind::NotOpen, u"没有打开的 SQLite 数据库"_s);
    const QVariant h = c.database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Other, u"SQLite handle unavailable"_s);
    return *static_cast<sqlite3 *const *>(h.data());
}

// The error `code` of `db` as the data layer names errors, so that busy is told apart.
DbError errorOf(sqlite3 *db, int code, const QString &context)
{
    // sqlite3_errmsg describes the latest call on `db`, so this has to run before anything else
    // uses that connection. sqlite3_errstr depends on the code alone; where both texts agree, one
    // is left out so that the message does not repeat itself.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    const QString name = QString::fromUtf8(sqlite3_errstr(code));
    return DbError::fromSqlError(
        QSqlError(name, text == name ? QString() : text, QSqlError::StatementError, QString::number(code)), context);
}

// Runs `sql` on `db`, handing each row's statement to `row`; the result code of the first failure.
int each(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &row = {})
{
    sqlite3_stmt *stmt = nullptr;
    // Prepares the first statement of `sql` and ignores what follows it, so a list of statements
    // has to go through sqlite3_exec instead.
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // `rc` is also the loop's condition: a failed prepare skips the loop, and a failed step stores
    // its code and so ends it.
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            rc = step;
        else if (row)
            row(stmt);
    }
    // Finalizing a null statement does nothing, so a failed prepare may come here too. After a
    // failed step the connection keeps that step's message, which callers read with
    // sqlite3_errmsg.
    sqlite3_finalize(stmt);
    return rc;
}

// A NULL column gives a null pointer, which becomes a null QString.
QString textOf(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
}

// A connection of its own to a file, closed with it.
class File {
public:
    explicit File(const QString &path)
    {
        // Without SQLITE_OPEN_CREATE a path that does not exist is an error, not a new empty
        // database.
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc_ == SQLITE_OK)
            sqlite3_busy_timeout(db_, Connection::BusyTimeoutMs);
    }
    // A failed open can still leave a handle to be closed, and closing a null one does nothing.
    // Statements and backups on this handle must be ended first, since sqlite3_close refuses while
    // they are open.
    ~File() { sqlite3_close(db_); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    sqlite3 *db() const { return db_; }
    int openResult() const { return rc_; }

private:
    sqlite3 *db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// `rc` tells whether the check ran to its end; `problems` has a meaning where it did.
struct QuickCheck {
    int rc = SQLITE_OK;
    QStringList problems; // every line but a lone "ok"
};

QuickCheck quickCheck(sqlite3 *db)
{
    QuickCheck c;
    QStringList lines;
    c.rc = each(db, "PRAGMA quick_check", [&](sqlite3_stmt *s) { lines << textOf(s, 0); });
    // A check that returns no row counts as a problem as well, so that silence is not taken for
    // "ok".
    if (c.rc == SQLITE_OK && lines != QStringList{u"ok"_s})
        c.problems = lines.isEmpty() ? QStringList{u"quick_check gave no result"_s} : lines;
    return c;
}

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// The first lines of what a check found, for a log line.
QString problemsText(const QStringList &problems)
{
    // Seven problems give five lines and a closing note with the total of 7; five or fewer give no
    // note.
    QStringList shown = problems.mid(0, 5);
    if (problems.size() > shown.size())
        shown << u"……（共 %1 处）"_s.arg(problems.size());
    return shown.join(u"; "_s);
}

// Stays 0 when the query fails or has no row, since the result code is dropped.
int intOf(sqlite3 *db, const char *sql)
{
    int value = 0;
    each(db, sql, [&](sqlite3_stmt *s) { value = sqlite3_column_int(s, 0); });
    return value;
}

} // namespace

FileCheck checkFile(const QString &path)
{
    FileCheck result;
    const File file(path);
    // The result starts out as NotADatabase, so a file that cannot be opened keeps that state and
    // gains just the reason.
    if (file.openResult() != SQLITE_OK) {
        result.detail = QString::fromUtf8(sqlite3_errstr(file.openResult()));
        return result;
    }
    // SQLite puts off reading the file until the first statement, so an open that succeeded says
    // nothing yet about the content.
    const QuickCheck check = quickCheck(file.db());
    if (check.rc != SQLITE_OK) {
        // A file that is no database at all says so in its header; one whose pages cannot be read is damaged.
        result.state = (check.rc & 0xff) == SQLITE_CORRUPT ? FileCheck::State::Damaged : FileCheck::State::NotADatabase;
        result.detail = QString::fromUtf8(sqlite3_errmsg(file.db()));
        return result;
    }
    if (!check.problems.isEmpty()) {
        result.state = FileCheck::State::Damaged;
        result.detail = problemsText(check.problems);
        return result;
    }
    const int rc = each(file.db(), "select lower(name) from sqlite_master where type = 'table'",
                        [&](sqlite3_stmt *s) { result.tables << textOf(s, 0); });
    if (rc != SQLITE_OK) {
        result.state = FileCheck::State::Damaged;
        result.detail = QString::fromUtf8(sqlite3_errmsg(file.db()));
        return result;
    }
    result.state = FileCheck::State::Whole;
    return result;
}

// Damage shows in two ways: as lines that quick_check returns, or as quick_check itself failing
// with a corruption code. Both come back as text; other failures, such as a busy database, say
// nothing about the content and are thrown.
QString damageOf(Connection &c)
{
    sqlite3 *db = handleOf(c);
    const QuickCheck check = quickCheck(db);
    if (check.rc != SQLITE_OK) {
        if (isDamage(check.rc))
            return QString::fromUtf8(sqlite3_errmsg(db));
        throw errorOf(db, check.rc, u"PRAGMA quick_check"_s);
    }
    return problemsText(check.problems);
}

void replaceContent(Connection &c, const QString &source)
{
    sqlite3 *dest = handleOf(c);
    // Tested before the reader pool is dropped, so a refused call leaves the connection as it was.
    if (c.inTransaction())
        throw DbError(DbError::Kind::Other, u"事务未结束，不能替换数据库的内容"_s);
    // SQLite's backup does not begin while the destination connection has a read open.
    c.readerPool().reset();
    const File from(source);
    if (from.openResult() != SQLITE_OK)
        throw DbError(DbError::Kind::Other,
                      u"不能打开 %1：%2"_s.arg(source, QString::fromUtf8(sqlite3_errstr(from.openResult()))));
    // A database in write-ahead-log form takes pages of its own size only.
    const int pageSize = intOf(dest, "PRAGMA main.page_size");
    QString destMode;
    each(dest, "PRAGMA main.journal_mode", [&](sqlite3_stmt *s) { destMode = textOf(s, 0); });
    // In the other journal modes the destination takes over the page size of the source, so the
    // source needs no rewriting. With a destination in WAL mode at 4096 and a source at 1024, the
    // source is rebuilt at 4096.
    if (destMode.compare(u"wal"_s, Qt::CaseInsensitive) == 0 && intOf(from.db(), "PRAGMA page_size") != pageSize) {
        // The order matters: SQLite does not change the page size of a file in WAL mode, so that
        // mode is left first, and the new size takes effect when VACUUM rebuilds the file.
        const QByteArray resize = "PRAGMA journal_mode = DELETE; PRAGMA page_size = " + QByteArray::number(pageSize)
                                  + "; VACUUM";
        if (const int rc = sqlite3_exec(from.db(), resize.constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
            throw errorOf(from.db(), rc, source);
    }
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", from.db(), "main");
    // SQLite records a failed backup start on the destination connection, so the error is read
    // from there.
    if (!backup)
        throw errorOf(dest, sqlite3_errcode(dest), source);
    // -1 copies all the pages in one call, so there is no gap between steps in which a writer
    // could change the source and restart the copy.
    const int step = sqlite3_backup_step(backup, -1);
    // Called whatever the step gave: it frees the backup and rolls back a write that was not
    // completed.
    const int finish = sqlite3_backup_finish(backup);
    // A busy or locked step does not count as fatal for SQLite, so finish then returns SQLITE_OK
    // and the step's own code has to be reported.
    if (step != SQLITE_DONE)
        throw errorOf(dest, finish != SQLITE_OK ? finish : step, source);
}

// The same backup as in replaceContent with the roles turned round: the connection is read and the
// file is written. Errors are therefore read from the file's handle.
void copyPagesTo(Connection &c, const QString &target)
{
    sqlite3 *source = handleOf(c);
    c.readerPool().reset();
    const File to(target);
    if (to.openResult() != SQLITE_OK)
        throw DbError(DbError::Kind::Other,
                      u"不能打开 %1：%2"_s.arg(target, QString::fromUtf8(sqlite3_errstr(to.openResult()))));
    sqlite3_backup *backup = sqlite3_backup_init(to.db(), "main", source, "main");
    if (!backup)
        throw errorOf(to.db(), sqlite3_errcode(to.db()), target);
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        throw errorOf(to.db(), finish != SQLITE_OK ? finish : step, target);
}

} // namespace mv::sqlite

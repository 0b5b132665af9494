/*
 * Sorts a caught exception by its dynamic type and turns it into a log line, a message box, both
 * or neither. The catch-site helpers lead to failed(), where the order of the tests decides:
 * aborts leave first, user errors leave before logging, and busy or lost-connection errors are
 * logged but replace the caller's message. Log text goes through one shared sink.
 * DeleteCurrentRow() runs its statements in a transaction, repairs the list after a failure and
 * then reports through deleteFailed().
 */
#include "ErrorReport.h"

#include "Messages.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

#include <QDebug>
#include <utility>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

ErrorReport::LogSink &logSink()
{
    // Built on first use, so setLog() works however early it is called.
    static ErrorReport::LogSink sink;
    return sink;
}

// False when the log line could not be written.
bool writeLog(const QString &text)
{
    try {
        if (logSink())
            logSink()(text);
        else
            qWarning().noquote() << text;
        return true;
    } catch (const SilentAbort &) {
        return false;
    }
}

void showBox(const QString &message, QMessageBox::Icon icon)
{
    MessageRequest r;
    r.text = message;
    r.caption = ProgramCaption;
    r.icon = icon;
    MessageService::show(r);
}

} // namespace

ErrorReport::LogSink ErrorReport::setLog(LogSink sink)
{
    return std::exchange(logSink(), std::move(sink));
}

QString ErrorReport::text(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->text();
    if (const auto *user = dynamic_cast<const UserError *>(&e))
        return user->text();
    return QString::fromUtf8(e.what());
}

bool ErrorReport::isSilent(const std::exception &e)
{
    return dynamic_cast<const Abort *>(&e) || dynamic_cast<const SilentAbort *>(&e);
}

void ErrorReport::failed(const std::exception &e, const QString &message, FailureStyle style)
{
    if (isSilent(e))
        return;
    // This branch ignores `message`, and returning here keeps the error out of the log.
    if (const auto *user = dynamic_cast<const UserError *>(&e)) {
        showBox(user->text(), style.icon);
        return;
    }
    // Logging precedes the busy and lost-connection branches so that both are recorded; the result
    // is ignored because a box must follow either way.
    if (style.log)
        writeLog(text(e));
    // Another user held the database past the wait: the user may simply try again.
    if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->isBusy()) {
        showBox(DbError::busyMessage(), QMessageBox::Warning);
        return;
    }
    // The server ended the connection: the user learns it, and that the work may not be done.
    if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->isConnectionLost()) {
        showBox(DbError::connectionLostMessage(), QMessageBox::Warning);
        return;
    }
    showBox(message, style.icon);
}

void ErrorReport::saveFailed(const std::exception &e, FailureStyle style)
{
    failed(e, SaveFailedText, style);
}

void ErrorReport::deleteFailed(const std::exception &e, const QString &referencedText, FailureStyle style)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    // Without a referencedText the violation falls through to failed(), which logs it.
    if (db && db->isReferenceViolation() && !referencedText.isEmpty()) {
        showBox(referencedText, QMessageBox::Warning);
        return;
    }
    failed(e, DeleteFailedText, style);
}

bool ErrorReport::logOnly(const std::exception &e)
{
    return writeLog(text(e));
}

bool ErrorReport::logLine(const QString &text)
{
    return writeLog(text);
}

void ErrorReport::failedNow(const QString &message, FailureStyle style)
{
    // The bare rethrow recovers the exception in flight so it can be sorted by type; with none
    // being handled it would end the program.
    try {
        throw;
    } catch (const std::exception &e) {
        failed(e, message, style);
    } catch (...) {
        if (style.log)
            writeLog(u"unknown error"_s);
        showBox(message, style.icon);
    }
}

bool DeleteCurrentRow(DataSet &list, const RowDelete &how)
{
    // Read before the removal, while the doomed row is still current.
    const QVariant key = how.keyField.isEmpty() ? QVariant() : list.value(how.keyField);
    const int rowsBefore = list.recordCount();
    try {
        // The inner handler repairs the list after `t` has gone out of scope; the outer one
        // reports.
        try {
            Transaction t;
            if (how.alsoDelete)
                how.alsoDelete();
            list.remove();
            t.commit();
        } catch (...) {
            // The row may have left the list although the database kept it.
            if (list.isActive() && list.recordCount() != rowsBefore) {
                // With 5 rows before, a commit that throws after remove() left 4 leads here; if
                // alsoDelete throws, the count is still 5 and the list stays untouched.
                list.refresh();
                if (!how.keyField.isEmpty())
                    list.locate(how.keyField, key);
            }
            throw;
        }
    } catch (const std::exception &e) {
        ErrorReport::deleteFailed(e, how.referencedText);
        return false;
    }
    return true;
}

} // namespace mv

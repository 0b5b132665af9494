#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <stdexcept>
#include <utility>

class QWidget;

namespace mv {

class DataSet;

// A failure whose text was written for the user (a forbidden step, say): shown as it is and not
// logged. Database and other errors never reach the user with their own text.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// How a failure reaches the user: logged or not, and the icon of its box.
struct FailureStyle {
    bool log = true;
    QMessageBox::Icon icon = QMessageBox::Critical;
};

// The one place that tells the user and the log about a failed operation. The box shows the
// operation's own message; the error's text goes to the log only. Aborts (a check that showed
// its message, the silent abort) report nothing. A log line that cannot be written (a full disk)
// is lost, and the box shows all the same: the user must learn that the work was not done.
class ErrorReport {
public:
    using LogSink = std::function<void(const QString &)>;
    // Where the error texts go (the day's log of the program); without one they go to the debug
    // output. Returns the sink it replaces.
    static LogSink setLog(LogSink sink);
    // The error's text as the log sees it.
    static QString text(const std::exception &e);
    static bool isSilent(const std::exception &e);

    static void failed(const std::exception &e, const QString &message, FailureStyle style = {});
    // "保存出错！"
    static void saveFailed(const std::exception &e, FailureStyle style = {});
    // A row the database keeps because others refer to it gets `referencedText` as a warning (not
    // logged) when the caller gives one; any other failure gets "删除出错！".
    static void deleteFailed(const std::exception &e, const QString &referencedText = {}, FailureStyle style = {});
    // Writes the error's text to the log only, for an operation that tells the user itself; false
    // when the log line could not be written.
    static bool logOnly(const std::exception &e);
    // Writes a line that goes with a failure the caller shows next; false when it could not be
    // written, which must not keep the caller from showing its message.
    static bool logLine(const QString &text);
    // The same for the exception being handled (inside a catch block).
    static void failedNow(const QString &message, FailureStyle style = {});
};

inline const QString SaveFailedText = QStringLiteral("保存出错！");
inline const QString DeleteFailedText = QStringLiteral("删除出错！");
// What an operation that states no message of its own shows when it fails.
inline const QString OperationFailedText = QStringLiteral("操作出错！");

// Runs a handler body; a failure that escapes it is reported with `message` (see failed).
template <class F>
bool Guarded(F &&body, const QString &message = OperationFailedText)
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::exception &e) {
        ErrorReport::failed(e, message);
        return false;
    }
}

// Deleting the current row of a list: in one transaction on the main connection, after the
// statements of `alsoDelete`. A failure is reported as a failed delete (see deleteFailed) and the
// list shows again what is stored, on the same row. True when the row is gone.
struct RowDelete {
    QString keyField;
    QString referencedText;
    std::function<void()> alsoDelete;
};
bool DeleteCurrentRow(DataSet &list, const RowDelete &how);

} // namespace mv

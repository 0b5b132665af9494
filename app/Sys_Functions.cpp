#include "Sys_Functions.h"

#include "Sys_DESCrypt.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/DbError.h"
#include "platform/db/DbLog.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"Marvesta"_s;

QMessageBox::StandardButton showBox(const QString &text, QMessageBox::Icon icon,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    mv::MessageRequest r;
    r.text = text;
    r.caption = Caption;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return mv::MessageService::show(r);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The ASCII character whose code page 936 double-byte form is `c`, or 0. Those forms are the
// full-width forms U+FF01..U+FF5E, except the blank (ideographic space) and the full stop
// (ideographic full stop, so the full-width full stop U+FF0E is not one of them).
char16_t halfWidthOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x3000)
        return u' ';
    if (u == 0x3002)
        return u'.';
    // The full-width forms sit in ASCII order, so one offset serves them all: U+FF21 gives 0x21 +
    // 0x20 = 0x41, the letter A.
    if (u >= 0xFF01 && u <= 0xFF5E && u != 0xFF0E)
        return char16_t(u - 0xFF00 + 0x20);
    return 0;
}

void deleteEntries(const QString &folder, int waitMs)
{
    // The list is taken before anything is deleted. Hidden and System bring in dot files and
    // broken links; an entry left out here would keep rmdir on the parent folder from succeeding.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        // isDir follows links, so without the second test a link to a folder would be entered and
        // its target emptied.
        if (entry.isDir() && !entry.isSymLink()) {
            // A folder we may not write to cannot be emptied; make it ours first.
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner |
                                            QFile::ExeOwner);
            deleteEntries(path, waitMs);
            if (!QDir().rmdir(path))
                WriteLog(u"Delete Directory:"_s + path + u" Error!"_s);
        } else if (!QFile::remove(path)) {
            // Links of any kind land here: the link goes, never what it points to.
            WriteLog(u"Delete file:"_s + folder + u'/' + entry.fileName() + u" Error!"_s);
        }
        if (waitMs > 0)
            QThread::msleep(static_cast<unsigned long>(waitMs));
    }
}

} // namespace

// --- message boxes

bool MsgConfirm(const QString &text)
{
    return showBox(text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool MsgYesNo(const QString &text)
{
    return showBox(text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool ConfirmDelete(const QString &item)
{
    return MsgConfirm(u"真的要删除："_s + item + u" 吗？"_s);
}

bool MsgOkCancel(const QString &text)
{
    return showBox(text, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void MsgInfo(const QString &text)
{
    showBox(text, QMessageBox::Information);
}

void MsgWarning(const QString &text)
{
    showBox(text, QMessageBox::Warning);
}

void MsgError(const QString &text)
{
    showBox(text, QMessageBox::Critical);
}

void MsgFieldEmpty(const QString &labelCaption)
{
    const QString w = ChineseCharsOnly(labelCaption);
    MsgWarning(w + u"不能为空，请输入"_s + w + u"！"_s);
}

void MsgFieldDuplicate(const QString &labelCaption)
{
    MsgWarning(u"已有相同"_s + ChineseCharsOnly(labelCaption) + u"，请重新输入！"_s);
}

void MsgSaveError()
{
    MsgError(u"保存出错！"_s);
}

bool ConfirmCategoryDelete(const QString &name, bool isRoot)
{
    if (isRoot) {
        MsgWarning(u"不能删除根目录！"_s);
        return false;
    }
    return MsgOkCancel(u"警告："_s + name + u" 目录下的所有记录将被删除！"_s);
}

void MsgDeleteOk()
{
    MsgInfo(u"成功删除！"_s);
}

void MsgDeleteError()
{
    MsgError(u"删除出错！"_s);
}

// --- log

void WriteLog(const QString &message)
{
    const qsizetype nul = message.indexOf(QChar(u'\0'));
    const QString name = u"KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s);
    AppendLogLine(nul >= 0 ? message.left(nul) : message, name);
}

namespace {
// The failures that the windows report go to the day's log.
[[maybe_unused]] const bool failureLogInstalled = (mv::ErrorReport::setLog(&WriteLog), true);
// What the data layer notices (loops in stored data, lock waits, key clashes) goes to the day's log.
const bool DbLogToDayLog = [] {
    mv::setDbLogSink([](const QString &line) { WriteLog(line); });
    return true;
}();
} // namespace

void AppendLogLine(const QString &message, const QString &fileName)
{
    const QString folder = mv::appPath(u"log"_s);
    if (!mv::makePrivateFolder(folder)) {
        MsgError(u"建立日志文件夹失败！"_s);
        return;
    }
    // One entry, one line: the lines of a driver's error (its DETAIL, the statement) are joined.
    QString text = message;
    text.replace(u"\r\n"_s, u" | "_s).replace(u'\n', u" | "_s).replace(u'\r', u" | "_s);
    const QDateTime now = QDateTime::currentDateTime();
    // The program's locale (zh_CN), whatever the environment's.
    const QLocale locale;
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                         locale.toString(now.time(), QLocale::LongFormat) + u'\t' + text + u"\r\n"_s;
    const QByteArray bytes = line.toUtf8();
    QFile file(folder + u'/' + fileName + u".txt"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner))
        throw mv::SilentAbort();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw mv::SilentAbort();
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw mv::SilentAbort();
    mv::makePrivateFile(file.fileName()); // a file from before the folder was kept private
}

// --- texts

QString FullWidthToHalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (const char16_t half = halfWidthOf(c))
            c = QChar(half);
    }
    return out;
}

QString ChineseCharsOnly(const QString &text)
{
    const QString half = FullWidthToHalfWidth(text);
    QString out;
    out.reserve(half.size());
    for (QChar c : half) {
        // The test keeps everything beyond ASCII, not just Chinese. Converting first is what makes
        // a full-width colon or digit fall below 0x80 and drop out.
        if (c.unicode() >= 0x80)
            out.append(c);
    }
    return out;
}

QStringList SplitString(const QString &text, QChar separator)
{
    QStringList list;
    const QString rest = text.trimmed();
    if (rest.isEmpty())
        return list;
    // With a comma as separator, the text a, ,b gives a and b: blank parts vanish, so positions in
    // the list need not match positions in the text.
    for (const QString &part : rest.split(separator)) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            list << p;
    }
    return list;
}

int TrailingDigitCount(const QString &text)
{
    const QString t = text.trimmed();
    int n = 0;
    for (qsizetype i = t.size() - 1; i >= 0 && isAsciiDigit(t[i]); --i)
        ++n;
    return n;
}

bool IsAllDigits(const QString &text)
{
    const QString t = text.trimmed();
    return std::all_of(t.cbegin(), t.cend(), isAsciiDigit);
}

QString NextSerialText(const QString &text)
{
    const QString t = text.trimmed();
    const int n = TrailingDigitCount(t);
    if (n == 0)
        return t + u"01"_s;
    bool ok = false;
    qint64 number = t.right(n).toInt(&ok); // a run that does not fit a 32-bit integer counts as 0
    if (!ok)
        number = 0;
    const QString next = QString::number(number + 1);
    // Keeps the width of the digits where it can: CP099 gives CP100, and CP999 grows to CP1000.
    // The number is 64 bits wide, so adding 1 to 2147483647 does not overflow.
    const qsizetype zeros = qMax<qsizetype>(0, n - next.size());
    return t.left(t.size() - n) + QString(zeros, u'0') + next;
}

// --- folders and shell

QString EnsureAppSubDir(const QString &name)
{
    const QString path = mv::appFolder() + u'/' + name + u'/';
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return path;
    MsgError(u"建立文件夹失败！"_s);
    return {};
}

bool OpenWithShell(QWidget *parent, const QString &path)
{
    Q_UNUSED(parent); // the desktop's program shows its own messages
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void DeleteTree(const QString &folder, int waitMs)
{
    // An empty path would mean the working directory to QDir, and its contents would be deleted.
    if (folder.isEmpty())
        return;
    try {
        deleteEntries(QDir::cleanPath(folder), waitMs);
    } catch (const mv::SilentAbort &) {
        // This can come from WriteLog itself; the handler below would try to log again.
        throw;
    } catch (const std::exception &e) {
        WriteLog(mv::ErrorReport::text(e));
        WriteLog(u"DeleteTree文件发生错误！"_s);
    }
}

// --- stored passwords

QString EncodePassword(const QString &password, const QString &keyText)
{
    return DesEncryptHex(password, keyText);
}

// Empty text has two meanings: the stored text was unusable, or an empty password was enciphered,
// which is stored as one block of zeros enciphered and comes back empty. A caller cannot tell them
// apart.
QString DecodePassword(const QString &stored, const QString &keyText)
{
    return DesDecryptHex(stored, keyText);
}

// ================================================================ busy cursor

TWaitCursor::TWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    restore();
}

void TWaitCursor::restore()
{
    // Qt keeps override cursors on a stack. active_ makes sure that one object removes only its
    // own entry, even when restore is called and the destructor follows.
    if (active_)
        QApplication::restoreOverrideCursor();
    active_ = false;
}

/*
 * Exercises the shared helpers for message boxes, label and serial texts, rounding, GUIDs, the
 * daily log, folders and tree deletion. init() makes a separate application folder for every run
 * and cleanup() drops it, so a log or folder found below mv::appPath comes from the running test.
 * A MessageRecorder takes the place of the user: it keeps the boxes that were asked for and
 * supplies the answer, so failures can be checked by text and icon. Table-driven tests take their
 * rows from the method of the same name ending in _data.
 */
#include "app/Sys_Functions.h"
#include "platform/db/DbError.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/Messages.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using BoxCall = std::function<bool()>;

// Must follow the file name that WriteLog builds: the prefix, then the date as eight digits with
// the year first.
QString todaysLogPath()
{
    return mv::appPath(u"log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
}

// Makes a file undeletable (or deletable again) even for root; false where the file system
// has no such flag.
bool setImmutable(const QString &path, bool on)
{
    // The flags belong to the file and not to its content, so a descriptor opened for reading is
    // enough to change them.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The flags are read first and one bit is changed, so that any others set on the file survive
    // being written back.
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// A file that is missing or cannot be opened reads as empty, so callers compare the content
// instead of testing for an error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY leaves a function with a plain return, which is why this helper returns void.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// Lets a BoxCall travel through a test column as a QVariant. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(BoxCall)

// Records the desktop's "open" requests instead of starting programs.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Called by its name through the meta-object system, so it must stay a slot, and a new name
    // must also be given to setUrlHandler().
    void open(const QUrl &url) { urls << url; }
};

class TestSysFunctions : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestAppFolder> folder;

private Q_SLOTS:
    void init() { folder = std::make_unique<mvtest::TestAppFolder>(); }
    void cleanup() { folder.reset(); }

    // --- message boxes

    void messageBoxes_data()
    {
        // The order of the columns is the order of the values in each row. "preselected" is the
        // button expected as the default, while "answer" is the one the recorder presses.
        QTest::addColumn<BoxCall>("call");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QMessageBox::StandardButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("preselected");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("result");

        const auto yesNo = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No);
        const auto okCancel = QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        const auto ok = QMessageBox::StandardButtons(QMessageBox::Ok);
        const auto none = QMessageBox::NoButton;
        // Boxes that only inform return nothing, so the wrapper returns false to fill the result
        // column. It copies the function because the rows are used after this method has ended.
        auto noResult = [](std::function<void()> f) { return BoxCall([f] { f(); return false; }); };

        QTest::newRow("confirm, yes") << BoxCall([] { return MsgConfirm(u"继续吗？"_s); }) << u"继续吗？"_s
                                      << QMessageBox::Question << yesNo << QMessageBox::No << QMessageBox::Yes << true;
        QTest::newRow("confirm, no") << BoxCall([] { return MsgConfirm(u"继续吗？"_s); }) << u"继续吗？"_s
                                     << QMessageBox::Question << yesNo << QMessageBox::No << QMessageBox::No << false;
        // MsgYesNo shows the same icon and buttons as MsgConfirm; the difference is that Yes is
        // preselected here and No there.
        QTest::newRow("plain question, yes") << BoxCall([] { return MsgYesNo(u"保存吗？"_s); }) << u"保存吗？"_s
                                             << QMessageBox::Question << yesNo << QMessageBox::Yes
                                             << QMessageBox::Yes << true;
        QTest::newRow("plain question, no") << BoxCall([] { return MsgYesNo(u"保存吗？"_s); }) << u"保存吗？"_s
                                            << QMessageBox::Question << yesNo << QMessageBox::Yes << QMessageBox::No
                                            << false;
        QTest::newRow("confirm delete") << BoxCall([] { return ConfirmDelete(u"甲"_s); }) << u"真的要删除：甲 吗？"_s
                                        << QMessageBox::Question << yesNo << QMessageBox::No << QMessageBox::Yes
                                        << true;
        QTest::newRow("confirm delete, no") << BoxCall([] { return ConfirmDelete(u"甲"_s); })
                                            << u"真的要删除：甲 吗？"_s << QMessageBox::Question << yesNo
                                            << QMessageBox::No << QMessageBox::No << false;
        QTest::newRow("ok/cancel, ok") << BoxCall([] { return MsgOkCancel(u"警告"_s); }) << u"警告"_s
                                       << QMessageBox::Warning << okCancel << QMessageBox::Cancel << QMessageBox::Ok
                                       << true;
        QTest::newRow("ok/cancel, cancel") << BoxCall([] { return MsgOkCancel(u"警告"_s); }) << u"警告"_s
                                           << QMessageBox::Warning << okCancel << QMessageBox::Cancel
                                           << QMessageBox::Cancel << false;
        QTest::newRow("info") << noResult([] { MsgInfo(u"信息"_s); }) << u"信息"_s << QMessageBox::Information << ok
                              << none << QMessageBox::Ok << false;
        QTest::newRow("warning") << noResult([] { MsgWarning(u"注意"_s); }) << u"注意"_s << QMessageBox::Warning << ok
                                 << none << QMessageBox::Ok << false;
        QTest::newRow("error") << noResult([] { MsgError(u"错误"_s); }) << u"错误"_s << QMessageBox::Critical << ok
                               << none << QMessageBox::Ok << false;
        // The label is stripped to its Chinese word first: "*名称：" becomes 名称, which then appears
        // twice in the sentence.
        QTest::newRow("field empty") << noResult([] { MsgFieldEmpty(u"*名称："_s); })
                                     << u"名称不能为空，请输入名称！"_s << QMessageBox::Warning << ok << none
                                     << QMessageBox::Ok << false;
        // The unit goes along with the colon, so "规格型号(mm)：" is reported as 规格型号.
        QTest::newRow("field duplicate") << noResult([] { MsgFieldDuplicate(u"规格型号(mm)："_s); })
                                         << u"已有相同规格型号，请重新输入！"_s << QMessageBox::Warning << ok << none
                                         << QMessageBox::Ok << false;
        QTest::newRow("save error") << noResult([] { MsgSaveError(); }) << u"保存出错！"_s << QMessageBox::Critical
                                    << ok << none << QMessageBox::Ok << false;
        QTest::newRow("delete ok") << noResult([] { MsgDeleteOk(); }) << u"成功删除！"_s << QMessageBox::Information
                                   << ok << none << QMessageBox::Ok << false;
        QTest::newRow("delete error") << noResult([] { MsgDeleteError(); }) << u"删除出错！"_s
                                      << QMessageBox::Critical << ok << none << QMessageBox::Ok << false;
    }
    void messageBoxes()
    {
        QFETCH(BoxCall, call);
        QFETCH(QString, text);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QMessageBox::StandardButtons, buttons);
        QFETCH(QMessageBox::StandardButton, preselected);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, result);

        mv::MessageRecorder messages;
        // The answer must be set before call(), because the box is answered while the call is
        // running.
        messages.answer(answer);
        QCOMPARE(call(), result);
        QCOMPARE(messages.count(), 1);
        const mv::MessageRequest box = messages.last();
        QCOMPARE(box.text, text);
        QCOMPARE(box.caption, u"Marvesta"_s);
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.defaultButton, preselected);
    }

    void questionsDefaultToTheSafeAnswer()
    {
        // A box closed without choosing takes the preselected button.
        mv::MessageRecorder messages;
        // No answer is set, so each call falls back to No or Cancel and returns false. MsgYesNo is
        // not among them because its default is Yes.
        QVERIFY(!MsgConfirm(u"?"_s));
        QVERIFY(!ConfirmDelete(u"乙"_s));
        QVERIFY(!MsgOkCancel(u"?"_s));
    }

    // --- texts

    void fullWidthToHalfWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("half");
        // The ideographic full stop 。 is what becomes the ASCII dot; the full-width ． further down
        // stays as it is.
        QTest::newRow("letters, full stop, digit") << u"ＡＢ。１"_s << u"AB.1"_s;
        QTest::newRow("blank and dollar") << u"　＄～"_s << u" $~"_s;
        // Chinese characters have no half-width form and stay, while the parentheses, letters and
        // colon between them are converted.
        QTest::newRow("Chinese kept") << u"名称（ｍｍ）："_s << u"名称(mm):"_s;
        QTest::newRow("full-width full stop is not in the table") << u"１．５"_s << u"1．5"_s;
        QTest::newRow("yen sign is not the dollar") << u"￥"_s << u"￥"_s;
        QTest::newRow("ASCII unchanged") << u"abc 123 ~!"_s << u"abc 123 ~!"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void fullWidthToHalfWidth()
    {
        QFETCH(QString, text);
        QFETCH(QString, half);
        QCOMPARE(FullWidthToHalfWidth(text), half);
    }

    // The 95 double-byte forms of code page 936, decoded by a real GB18030 decoder.
    void fullWidthTableMatchesCodePage936()
    {
        QStringDecoder gb("GB18030");
        // Whether this decoder exists depends on how Qt was built, so its absence skips the test
        // instead of failing it.
        if (!gb.isValid())
            QSKIP("no GB18030 decoder in this Qt");
        for (int c = 32; c <= 126; ++c) {
            QByteArray bytes;
            // Blank, dollar, full stop and tilde have codes of their own. The others are 0xA3
            // followed by the ASCII code plus 0x80: "A" is 65, so its second byte is 0xC1 and the
            // pair decodes to Ａ.
            if (c == 32)
                bytes = "\xA1\xA1";
            else if (c == 36)
                bytes = "\xA1\xE7";
            else if (c == 46)
                bytes = "\xA1\xA3";
            else if (c == 126)
                bytes = "\xA1\xAB";
            else
                bytes = QByteArray(1, char(0xA3)) + char(0x80 + c);
            const QString wide = gb.decode(bytes);
            QCOMPARE(wide.size(), 1);
            QCOMPARE(FullWidthToHalfWidth(wide), QString(QChar(c)));
            // The same forms must vanish when only Chinese is kept, or the full-width colon of a
            // label would end up in messages.
            QCOMPARE(ChineseCharsOnly(wide), QString());
        }
    }

    void chineseCharsOnly_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("word");
        QTest::newRow("asterisk and full-width colon") << u"*名称："_s << u"名称"_s;
        // "mm" goes because it is ASCII, not because it stands in parentheses.
        QTest::newRow("unit in parentheses") << u"规格型号(mm)："_s << u"规格型号"_s;
        QTest::newRow("full-width letters and digits") << u"型号ＡＢ１２："_s << u"型号"_s;
        QTest::newRow("ideographic blank inside") << u"联系　电话"_s << u"联系电话"_s;
        QTest::newRow("only ASCII") << u"ID:"_s << QString();
    }
    void chineseCharsOnly()
    {
        QFETCH(QString, caption);
        QFETCH(QString, word);
        QCOMPARE(ChineseCharsOnly(caption), word);
    }

    void nextSerialText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("next");
        // The trailing run "009" counts up to 10 and is padded back to three digits, giving "010".
        QTest::newRow("keeps width") << u"CP009"_s << u"CP010"_s;
        // Padding sets a least width: 99 becomes 100 and the text grows by one character.
        QTest::newRow("grows") << u"CP99"_s << u"CP100"_s;
        // Without trailing digits there is nothing to count up, so "01" is appended. The empty
        // text follows the same rule.
        QTest::newRow("no digits") << u"ABC"_s << u"ABC01"_s;
        QTest::newRow("digits only") << u"12"_s << u"13"_s;
        QTest::newRow("empty") << QString() << u"01"_s;
        QTest::newRow("blanks around") << u"  X7 "_s << u"X8"_s;
        QTest::newRow("zeros only") << u"R000"_s << u"R001"_s;
        // Only a run at the very end counts. The 1 is followed by a letter, so the text is treated
        // as having no number.
        QTest::newRow("digits inside") << u"A1B"_s << u"A1B01"_s;
        // The sum no longer fits a signed 32-bit integer, so the counting needs a wider type.
        QTest::newRow("largest 32-bit number") << u"N2147483647"_s << u"N2147483648"_s;
        // The eleven digits are read as 0 but their width is kept, so the next value is 1 padded
        // to eleven places.
        QTest::newRow("too long a run counts as 0") << u"A99999999999"_s << u"A00000000001"_s;
        QTest::newRow("full-width digit is no digit") << u"Ａ１"_s << u"Ａ１01"_s;
    }
    void nextSerialText()
    {
        QFETCH(QString, text);
        QFETCH(QString, next);
        QCOMPARE(NextSerialText(text), next);
    }

    void digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("trailing");
        QTest::addColumn<bool>("allDigits");
        QTest::newRow("code") << u"CP009"_s << 3 << false;
        QTest::newRow("number") << u" 0123 "_s << 4 << true;
        // Empty and blank texts count as all digits, since no character breaks the rule. A caller
        // that needs a number has to test for empty itself.
        QTest::newRow("empty") << QString() << 0 << true;
        QTest::newRow("blank") << u"   "_s << 0 << true;
        // Outer blanks are trimmed but an inner one is not: the trailing run is "34", and the
        // blank makes the whole text fail as digits.
        QTest::newRow("inner blank") << u"12 34"_s << 2 << false;
        QTest::newRow("sign") << u"-5"_s << 1 << false;
        QTest::newRow("full-width") << u"１２"_s << 0 << false;
    }
    void digits()
    {
        QFETCH(QString, text);
        QFETCH(int, trailing);
        QFETCH(bool, allDigits);
        QCOMPARE(TrailingDigitCount(text), trailing);
        QCOMPARE(IsAllDigits(text), allDigits);
    }

    void splitString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("parts");
        // Parts are trimmed and empty ones dropped, so "a, ,b," yields two parts, not four.
        // Positions therefore shift when a field in the middle is blank.
        QTest::newRow("blank part and trailing comma") << u"a, ,b,"_s << QChar(u',') << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("empty") << QString() << QChar(u',') << QStringList();
        QTest::newRow("blank") << u"   "_s << QChar(u',') << QStringList();
        QTest::newRow("fields of an item") << u"K1| 甲 |3"_s << QChar(u'|')
                                           << QStringList{u"K1"_s, u"甲"_s, u"3"_s};
        QTest::newRow("no separator") << u" one "_s << QChar(u',') << QStringList{u"one"_s};
        // Quotes are ordinary characters here and stay in the parts.
        QTest::newRow("quoted keys") << u"'A','B'"_s << QChar(u',') << QStringList{u"'A'"_s, u"'B'"_s};
    }
    void splitString()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(QStringList, parts);
        QCOMPARE(SplitString(text, separator), parts);
    }

    void roundDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("down") << 2.344 << 2 << u"2.34"_s;
        // Halves go away from zero: 2.345 becomes 2.35, and -2.345 becomes -2.35.
        QTest::newRow("half up") << 2.345 << 2 << u"2.35"_s;
        QTest::newRow("below half") << 2.3449 << 2 << u"2.34"_s;
        QTest::newRow("negative half") << -2.345 << 2 << u"-2.35"_s;
        QTest::newRow("negative below half") << -2.3449 << 2 << u"-2.34"_s;
        QTest::newRow("small") << 0.0449 << 2 << u"0.04"_s;
        QTest::newRow("small half") << 0.005 << 2 << u"0.01"_s;
        // Rounding in two steps would go wrong here: 2.3449999999 would first become 2.345 and
        // then 2.35.
        QTest::newRow("no double rounding") << 2.3449999999 << 2 << u"2.34"_s;
        // The nearest double to 1.005 lies slightly below it, so plain binary rounding would give
        // 1. The result has to follow the decimal that was written.
        QTest::newRow("binary just below half") << 1.005 << 2 << u"1.01"_s;
        QTest::newRow("line amount") << 3.0 * 1.15 << 2 << u"3.45"_s;
        QTest::newRow("zero digits") << 2.5 << 0 << u"3"_s;
        // A negative count of digits is taken as 0, so -2.5 is rounded to a whole number, away
        // from zero.
        QTest::newRow("negative digits mean zero") << -2.5 << -1 << u"-3"_s;
        QTest::newRow("to nothing") << 0.004 << 2 << u"0"_s;
        QTest::newRow("negative to nothing") << -0.004 << 2 << u"0"_s;
        QTest::newRow("more places than given") << 1.5 << 4 << u"1.5"_s;
        // The last 5 carries through the 9: the eight places are 1.23456790, and the text drops
        // the final zero.
        QTest::newRow("eight places") << 1.234567895 << 8 << u"1.2345679"_s;
        QTest::newRow("large amount") << 12345678901.235 << 2 << u"12345678901.24"_s;
        QTest::newRow("zero") << 0.0 << 2 << u"0"_s;
    }
    void roundDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, rounded);
        const double r = RoundDecimals(value, digits);
        // Fifteen significant digits are what a double holds reliably, so comparing this text
        // leaves out binary noise in the last places.
        QCOMPARE(QString::number(r, 'g', 15), rounded);
        // A zero result must not carry a minus sign, as -0.004 could leave behind. Since -0.0
        // equals 0, the second half of the test lets real negative results pass.
        QVERIFY(!std::signbit(r) || r != 0);
        const QString text = QString::number(value, 'g', 15);
        const mv::Decimal exact = mv::Decimal::fromString(text);
        // The decimal overload is compared only if it can round to that many places and the
        // value's text survives the way through Decimal unchanged.
        if (digits <= mv::Decimal::Scale && exact.toString() == text) {
            // The decimal overload agrees wherever a decimal holds the value exactly.
            QCOMPARE(RoundDecimals(exact, digits).toString(), rounded);
        }
    }

    void newGuidString()
    {
        const QString a = NewGuidString();
        const QString b = NewGuidString();
        QCOMPARE(a.size(), 36);
        QCOMPARE(a, a.toUpper());
        // The positions count from 1, so the hyphens are at indexes 8, 13, 18 and 23, which gives
        // groups of 8, 4, 4, 4 and 12 characters.
        for (int pos : {9, 14, 19, 24})
            QCOMPARE(a[pos - 1], QChar(u'-'));
        QVERIFY(!a.contains(u'{') && !a.contains(u'}'));
        QVERIFY(a != b);
        const QString hex = QString(a).remove(u'-');
        QCOMPARE(hex.size(), 32);
        for (QChar c : hex)
            QVERIFY(QStringLiteral("0123456789ABCDEF").contains(c));
    }

    // --- log

    void logLinesOfADay()
    {
        // The date is taken before and after writing, so a line stamped on either side of midnight
        // is accepted.
        const QString before = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        WriteLog(u"first\twith a tab"_s);
        // A NUL character ends the message: what follows it must not reach the file, and neither
        // must the NUL.
        WriteLog(u"第二条"_s + QChar(u'\0') + u"cut here"_s);
        const QString after = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);

        const QByteArray content = readAll(todaysLogPath());
        QVERIFY(content.endsWith("\r\n"));
        const QStringList lines = QString::fromUtf8(content).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(u"\tfirst\twith a tab"_s));
        QVERIFY(lines[1].endsWith(u"\t第二条"_s));
        for (const QString &line : lines) {
            QVERIFY2(line.startsWith(before + u' ') || line.startsWith(after + u' '), qPrintable(line));
            // The first tab ends the time stamp. A tab inside the message comes later and does not
            // disturb the split.
            const QString stamp = line.left(line.indexOf(u'\t'));
            // The stamp must be longer than the date and one blank, so something has to follow
            // them.
            QVERIFY(stamp.size() > before.size() + 1);
        }
        QVERIFY(!content.contains('\0'));
        QVERIFY(!content.contains("cut here"));
        // Only the one file of today.
        QCOMPARE(QDir(mv::appPath(u"log"_s)).entryList(QDir::Files).size(), 1);
    }

    // An error with a DETAIL and its statement is one entry, on one line; the folder and the
    // files are the owner's alone.
    void logEntryIsOneLineAndPrivate()
    {
        // Both a lone line feed and a CR LF pair turn into one " | ", so the two breaks in this
        // text give two separators. Otherwise a single entry would be read back as several lines.
        WriteLog(u"ERROR: insert or update violates foreign key\nDETAIL: Key (x)=(1) is not present.\r\n"
                 "[delete from t]"_s);
        WriteLog(u"next"_s);
        const QStringList lines = QString::fromUtf8(readAll(todaysLogPath())).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith(u"\tERROR: insert or update violates foreign key | DETAIL: Key (x)=(1) is not "
                                   "present. | [delete from t]"_s),
                 qPrintable(lines[0]));
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther;
        // Only the group and other bits are compared; what the owner may do is left open.
        QCOMPARE(QFile::permissions(mv::appPath(u"log"_s)) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(todaysLogPath()) & others, QFile::Permissions());
    }

    void appendLogLineToANamedFile()
    {
        AppendLogLine(u"one"_s, u"Other"_s);
        // The second call must add to the file and not replace it. The name is given without
        // folder or ending.
        AppendLogLine(u"two"_s, u"Other"_s);
        const QStringList lines =
            QString::fromUtf8(readAll(mv::appPath(u"log/Other.txt"_s))).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(u"\tone"_s));
        QVERIFY(lines[1].endsWith(u"\ttwo"_s));
    }

    void logFolderThatCannotBeMade()
    {
        writeFile(mv::appPath(u"log"_s)); // a file where the folder should be
        mv::MessageRecorder messages;
        // This call returns normally after showing one box, unlike the case below, where the
        // folder exists but the file cannot be opened.
        WriteLog(u"lost"_s);
        QCOMPARE(messages.texts(), QStringList{u"建立日志文件夹失败！"_s});
        QCOMPARE(messages.last().icon, QMessageBox::Critical);
    }

    void logFileThatCannotBeWrittenAbortsSilently()
    {
        // A folder where today's file should be.
        QVERIFY(QDir().mkpath(todaysLogPath()));
        mv::MessageRecorder messages;
        bool aborted = false;
        bool after = false;
        try {
            // The failed write leaves WriteLog by an exception, so the next line is not reached
            // and the caller's work stops without a box.
            WriteLog(u"lost"_s);
            after = true;
        } catch (const mv::SilentAbort &) {
            aborted = true;
        }
        QVERIFY(aborted);
        QVERIFY(!after);
        QVERIFY(messages.isEmpty());
    }

    // --- folders and shell

    void ensureAppSubDir()
    {
        const QString path = EnsureAppSubDir(u"temp"_s);
        // The result ends with a separator, so callers can append a file name directly.
        QCOMPARE(path, folder->path() + u"/temp/"_s);
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(EnsureAppSubDir(u"temp"_s), path); // already there
    }

    void ensureAppSubDirThatCannotBeMade()
    {
        writeFile(mv::appPath(u"Backup"_s));
        mv::MessageRecorder messages;
        // An empty path is the sign of failure. The user has already seen the box, so a caller
        // need not report it again.
        QCOMPARE(EnsureAppSubDir(u"Backup"_s), QString());
        QCOMPARE(messages.texts(), QStringList{u"建立文件夹失败！"_s});
    }

    void openWithShell()
    {
        UrlCatcher catcher;
        // The handler is registered for the whole process while the catcher is local, so it has to
        // be removed before this method ends.
        QDesktopServices::setUrlHandler(u"file"_s, &catcher, "open");
        // The blank and the Chinese characters show that the name is treated as a local path and
        // encoded properly as a URL.
        const QString file = folder->path() + u"/说明 1.txt"_s;
        writeFile(file);
        QVERIFY(OpenWithShell(nullptr, file));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(file)});

        catcher.urls.clear();
        // A missing file and an empty name are refused before the desktop is asked, so no URL is
        // recorded.
        QVERIFY(!OpenWithShell(nullptr, folder->path() + u"/missing.txt"_s));
        QVERIFY(!OpenWithShell(nullptr, QString()));
        QVERIFY(catcher.urls.isEmpty());
        QDesktopServices::unsetUrlHandler(u"file"_s);
    }

    void deleteTreeEmptiesTheFolder()
    {
        const QString root = folder->path() + u"/temp"_s;
        const QString outside = folder->path() + u"/keep"_s;
        QVERIFY(QDir().mkpath(root + u"/a/b"_s));
        QVERIFY(QDir().mkpath(outside));
        writeFile(outside + u"/precious.txt"_s);
        writeFile(root + u"/readonly.txt"_s);
        QVERIFY(QFile::setPermissions(root + u"/readonly.txt"_s, QFile::ReadOwner));
        writeFile(root + u"/.hidden"_s);
        writeFile(root + u"/a/one.txt"_s);
        writeFile(root + u"/a/b/two.txt"_s);
        // An ordinary user cannot remove entries from a folder without write permission, so
        // DeleteTree has to restore it before two.txt can go.
        QVERIFY(QFile::setPermissions(root + u"/a/b"_s, QFile::ReadOwner | QFile::ExeOwner));
        // Links go, what they point at stays.
        QVERIFY(QFile::link(outside, root + u"/a/linkdir"_s));
        QVERIFY(QFile::link(outside + u"/precious.txt"_s, root + u"/linkfile"_s));
        // An existence check follows links and reports false for this one, so it must be
        // recognised as a link to be removed.
        QVERIFY(QFile::link(root + u"/nowhere"_s, root + u"/dangling"_s));

        DeleteTree(root, 0);

        QVERIFY(QFileInfo(root).isDir());
        // Hidden brings in dot files and System brings in broken links; without these filters such
        // leftovers would go unnoticed.
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(readAll(outside + u"/precious.txt"_s), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(mv::appPath(u"log"_s))); // nothing failed
    }

    void deleteTreeLogsWhatItCannotDelete()
    {
        // The log is compared with full paths, so the root is put into its clean form first.
        const QString root = QDir::cleanPath(folder->path() + u"/temp"_s);
        const QString sub = root + u"/a"_s;
        QVERIFY(QDir().mkpath(sub));
        writeFile(root + u"/one.txt"_s);
        writeFile(sub + u"/locked.txt"_s);
        writeFile(sub + u"/two.txt"_s);
        if (!setImmutable(sub + u"/locked.txt"_s, true))
            QSKIP("no immutable flag here (needs root and a file system that has it)");

        mv::MessageRecorder messages;
        DeleteTree(root, 0);
        // The flag is cleared before any check can end the test; otherwise the file would remain
        // and the test folder could not be removed.
        QVERIFY(setImmutable(sub + u"/locked.txt"_s, false));

        QVERIFY(messages.isEmpty());
        const QString log = QString::fromUtf8(readAll(todaysLogPath()));
        QVERIFY2(log.contains(u"\tDelete file:"_s + sub + u"/locked.txt Error!\r\n"_s), qPrintable(log));
        // The locked file keeps its folder from being empty, so removing the folder fails too and
        // gets its own line.
        QVERIFY2(log.contains(u"\tDelete Directory:"_s + sub + u" Error!\r\n"_s), qPrintable(log));
        // The routine went on with the other entries and kept the folder itself.
        QVERIFY(!QFileInfo::exists(sub + u"/two.txt"_s));
        QVERIFY(!QFileInfo::exists(root + u"/one.txt"_s));
        QVERIFY(QFileInfo(root).isDir());
    }

    void deleteTreeWithTrailingSeparator()
    {
        // This path already ends with a separator, as EnsureAppSubDir returns it, and DeleteTree
        // must cope with that form.
        const QString root = EnsureAppSubDir(u"temp"_s);
        writeFile(root + u"f.txt"_s);
        DeleteTree(root, 0);
        QVERIFY(QFileInfo(root).isDir());
        QVERIFY(QDir(root).isEmpty());
    }

    void deleteTreeWithEmptyPathDeletesNothing()
    {
        const QString cwd = QDir::currentPath();
        // An empty path could be taken as the current folder, so the test folder is made current
        // to put a file at stake. The old folder is restored before the check, so a failure does
        // not affect later tests.
        QVERIFY(QDir::setCurrent(folder->path()));
        writeFile(folder->path() + u"/stay.txt"_s);
        DeleteTree(QString(), 0);
        QVERIFY(QDir::setCurrent(cwd));
        QVERIFY(QFileInfo::exists(folder->path() + u"/stay.txt"_s));
    }

    void deleteTreeOfAMissingFolder()
    {
        // A missing folder is accepted without an exception and is not created on the way.
        DeleteTree(folder->path() + u"/none"_s, 0);
        QVERIFY(!QFileInfo::exists(folder->path() + u"/none"_s));
    }
};

// The URL handler and the message box types belong to the GUI modules, so this suite needs more
// than a QCoreApplication.
QTEST_MAIN(TestSysFunctions)
#include "tst_sys_functions.moc"

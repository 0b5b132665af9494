/*
 * Collects a table in memory, writes it as an .xlsx file through libxlsxwriter and hands the file
 * to the desktop. The setters and adders only store values; save() lays everything out in one
 * pass, so nothing reaches the disk before it. ExportWorksheet() works in a folder of the user's
 * own: it clears exports left by earlier runs, reserves a new file name, saves into it and opens
 * it. Failures come back as text, and ExportWorksheet() also shows a message.
 */
#include "Worksheet.h"

#include "platform/db/Decimal.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/Messages.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace mv::sheet {

namespace {

// Decimal is tested outside the switch because its type id is known only at run time and cannot be
// a case label. A bool or a date is no number here.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.typeId() == qMetaTypeId<mv::Decimal>();
    }
}

// A worksheet number is a binary double: a decimal of more than 15 significant digits would come
// out rounded (99999999999999.999999 as 100000000000000), so it goes as its text.
bool heldAsText(const QVariant &v)
{
    return v.typeId() == qMetaTypeId<mv::Decimal>() && v.value<mv::Decimal>().significantDigits() > 15;
}

double numberOf(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<mv::Decimal>())
        return v.value<mv::Decimal>().toDouble();
    return v.toDouble();
}

// The text a cell is measured by, and written with when it does not go in as a number.
QString shownText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (heldAsText(v))
        return v.value<mv::Decimal>().toString();
    if (isNumber(v))
        return QString::number(numberOf(v), 'g', 15);
    return v.toString();
}

// Width in the spreadsheet's character units: wide (CJK) characters count twice.
double textWidth(const QString &text)
{
    double w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x1100 ? 2 : 1;
    return w;
}

// The cell formats of one workbook, made once per kind.
class Formats {
public:
    // The workbook owns the formats handed out, so they are of use only until workbook_close().
    Formats(lxw_workbook *wb, const QString &font, double size) : wb_(wb), font_(font.toUtf8()), size_(size) {}
    lxw_format *get(bool border, double size = 0)
    {
        // Size 0 stands for the sheet's own size: get(false) and get(false, 10) share one format
        // when that size is 10.
        const double s = size > 0 ? size : size_;
        for (const Made &m : std::as_const(made_))
            if (m.border == border && m.size == s)
                return m.format;
        lxw_format *f = workbook_add_format(wb_);
        format_set_font_name(f, font_.constData());
        format_set_font_size(f, s);
        if (border)
            format_set_border(f, LXW_BORDER_THIN);
        made_.append({border, s, f});
        return f;
    }

private:
    struct Made {
        bool border;
        double size;
        lxw_format *format;
    };
    lxw_workbook *wb_;
    QByteArray font_;
    double size_;
    QList<Made> made_;
};

QString lxwError(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

void Worksheet::setTitle(int column, const QString &text, double pointSize)
{
    titleColumn_ = column;
    title_ = text;
    titleSize_ = pointSize;
}

void Worksheet::setColumnTitles(const QStringList &titles)
{
    columnTitles_ = titles;
}

void Worksheet::addRow(const QVariantList &cells)
{
    rows_.append(cells);
}

void Worksheet::addLine(const QList<std::pair<int, QString>> &cells)
{
    lines_.append(cells);
}

void Worksheet::setFont(const QString &family, double pointSize)
{
    font_ = family;
    fontSize_ = pointSize;
}

// Builds the whole workbook, then closes it, which writes the file and frees the workbook; a
// return between workbook_new() and workbook_close() would leak it. `error` must not be null and
// is set only when the result is false.
bool Worksheet::save(const QString &path, QString *error) const
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb) {
        *error = u"无法建立文件 "_s + path;
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    Formats formats(wb, font_, fontSize_);
    lxw_error failed = LXW_NO_ERROR;
    // Keeps the first failure and lets the writing go on, so that the workbook is still closed and
    // the earliest reason is reported.
    auto check = [&failed](lxw_error e) {
        if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = e;
    };

    // Columns are fitted to the titles and the records (the title and the lines below are not
    // part of the table).
    QList<double> widths;
    auto widen = [&widths](int col, const QString &text) {
        while (widths.size() <= col)
            widths.append(0);
        widths[col] = std::max(widths[col], textWidth(text));
    };

    // With 5 records this is 7, spreadsheet row 8; the lines below then start at row 9, as
    // firstLineRow() says.
    const int lastTableRow = 2 + int(rows_.size()); // 0-based row of the last record (row 3 when none)
    auto inBorder = [this, lastTableRow](int row, int col) {
        return row >= 2 && row <= lastTableRow && col < borderColumns_;
    };

    if (titleColumn_ > 0 && !title_.isEmpty()) {
        check(worksheet_set_row(ws, 0, LXW_DEF_ROW_HEIGHT * titleSize_ / 11.0, formats.get(false, titleSize_)));
        const QByteArray t = title_.toUtf8();
        check(worksheet_write_string(ws, 0, lxw_col_t(titleColumn_ - 1), t.constData(), formats.get(false, titleSize_)));
    }
    auto writeRow = [&](int row, const QVariantList &cells, bool fit) {
        // Table rows are written out to the last bordered column: 3 cells under a border of 5
        // columns get two blank ones more, without which the border would have a gap. Cells beyond
        // the border are written without one.
        const int count = std::max<int>(int(cells.size()), row >= 2 && row <= lastTableRow ? borderColumns_ : 0);
        for (int c = 0; c < count; ++c) {
            lxw_format *f = formats.get(inBorder(row, c));
            const QVariant v = c < cells.size() ? cells[c] : QVariant();
            // A blank cell still carries its format and so its border. An empty QString is tested
            // for itself, because Qt 6 does not count a QVariant holding one as null.
            if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
                check(worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(c), f));
            } else if (isNumber(v) && !heldAsText(v)) {
                check(worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(c), numberOf(v), f));
            } else {
                const QByteArray s = shownText(v).toUtf8();
                check(worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c), s.constData(), f));
            }
            if (fit)
                widen(c, shownText(v));
        }
    };
    QVariantList titles;
    for (const QString &t : columnTitles_)
        titles.append(t);
    writeRow(2, titles, true);
    for (int r = 0; r < rows_.size(); ++r)
        writeRow(3 + r, rows_[r], true);
    int row = lastTableRow + 1;
    for (const auto &line : lines_) {
        for (const auto &[column, text] : line) {
            if (column < 1)
                continue;
            const QByteArray s = text.toUtf8();
            check(worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(column - 1), s.constData(), formats.get(false)));
        }
        ++row;
    }
    // Two characters of margin are added and the result is held between 6 and 100: a widest text
    // of 3 gives 6, one of 20 gives 22, one of 150 gives 100.
    for (int c = 0; c < widths.size(); ++c)
        check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::clamp(widths[c] + 2, 6.0, 100.0), nullptr));

    const lxw_error closed = workbook_close(wb);
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        *error = lxwError(failed != LXW_NO_ERROR ? failed : closed);
        // errno explains a file that could not be created; with other errors it might be left over
        // from something unrelated.
        if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE)
            *error += u"（"_s + QString::fromLocal8Bit(std::strerror(errno)) + u"）"_s;
        return false;
    }
    return true;
}

namespace {

// When this run of the program began: exports older than that were left by earlier runs.
const QDateTime runStarted = QDateTime::currentDateTimeUtc();

// The files that some process of this user holds open, as their paths.
QSet<QString> filesHeldOpen()
{
    QSet<QString> held;
    const QStringList processes = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        if (pid.isEmpty() || !pid.front().isDigit())
            continue;
        // Each link in this folder points at something the process has open. A process whose
        // folder may not be read adds nothing, and links to sockets or pipes add names that match
        // no export.
        const QFileInfoList fds = QDir(u"/proc/"_s + pid + u"/fd"_s).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &fd : fds)
            held.insert(fd.symLinkTarget());
    }
    return held;
}

// Removes the exports that earlier runs left in the folder, except those still open: held by a
// process, or marked open by the lock file an office program keeps beside a document.
void removeEarlierExports(const QString &folder)
{
    const QDir dir(folder);
    QFileInfoList earlier;
    for (const QFileInfo &file : dir.entryInfoList({u"*.xlsx"_s}, QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (file.lastModified().toUTC() < runStarted)
            earlier.append(file);
    if (earlier.isEmpty())
        return;
    const QSet<QString> held = filesHeldOpen();
    for (const QFileInfo &file : std::as_const(earlier)) {
        // Links in /proc hold resolved paths, so the canonical path is compared. For "a.xlsx" the
        // lock file looked for is ".~lock.a.xlsx#".
        if (held.contains(file.canonicalFilePath()) || dir.exists(u".~lock."_s + file.fileName() + u'#'))
            continue;
        QFile::remove(file.absoluteFilePath());
    }
}

} // namespace

QString PrivateExportFolder(QString *error)
{
    const QString folder = QDir::tempPath() + u"/marvesta-sheets-"_s + QString::number(::getuid());
    *error = makeOwnFolder(folder);
    return error->isEmpty() ? folder : QString();
}

// `written` stays empty on each failure, and that alone decides on the message and the reason at
// the end. `failureReason` is not touched on success. The file stays on disk for the program that
// opened it, until a later run removes it.
QString ExportWorksheet(const Worksheet &sheet, const QString &baseName, QWidget *parent, QString *failureReason)
{
    QString error;
    QString written;
    const QString folder = PrivateExportFolder(&error);
    if (!folder.isEmpty()) {
        QString name = baseName;
        // A slash would lead into another folder and a NUL would end the path early: "a/b" becomes
        // "a_b".
        name.replace(u'/', u'_').replace(QChar(0), u'_');
        if (name.isEmpty() || name == u"." || name == u"..")
            name = u"sheet"_s;
        removeEarlierExports(folder);
        // Opening it puts unique characters in place of the X's and creates the file, so two
        // exports of one name do not collide. Automatic removal is off because the file must
        // outlive this object.
        QTemporaryFile reserved(folder + u'/' + name + u"-XXXXXX.xlsx"_s);
        reserved.setAutoRemove(false);
        if (!reserved.open()) {
            error = reserved.errorString();
        } else {
            const QString path = reserved.fileName();
            reserved.close();
            if (!sheet.save(path, &error)) {
                QFile::remove(path);
            } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
                error = u"没有能打开 .xlsx 文件的程序"_s;
                QFile::remove(path); // nobody has it open
            } else {
                written = path;
            }
        }
    }
    if (written.isEmpty()) {
        if (failureReason)
            *failureReason = error;
        MessageService::show({u"无法输出数据到Excel，可能是系统中未安装Excel。"_s, u"输出错误"_s,
                              QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
                             parent);
    }
    return written;
}

} // namespace mv::sheet

/*
 * Unpacks three XML parts of a workbook and joins them into cells that can be looked up by
 * reference. Shared strings and styles are read first, because a cell in the sheet stores mere
 * indexes into them: a string number, and a format number that leads on to a font and a border.
 * The lists must therefore keep the order and count of the elements in the file.
 */
#include "XlsxReader.h"

#include <QList>
#include <QProcess>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace mvtest {

namespace {

// Returns the unpacked bytes of one archive member. An unzip that cannot start, runs past 60
// seconds or exits with a code other than 0, as for a missing member, gives an empty result and
// fills *error.
QByteArray member(const QString &path, const QString &name, QString *error)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, path, name});
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        *error = u"unzip %1 %2: %3"_s.arg(path, name, QString::fromUtf8(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

struct Style {
    int font = 0;
    int border = 0;
};

} // namespace

QString XlsxBook::ref(int row, int column)
{
    QString letters;
    // Column letters count from A = 1 with no zero digit, hence the c - 1. Column 28 gives B from
    // 27 % 26 = 1, then c = 27 / 26 = 1 gives A, so "AB"; column 26 gives "Z" and stops.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

bool XlsxBook::open(const QString &path, QString *error)
{
    cells_.clear();
    widths_.clear();
    lastRow_ = 0;
    const QByteArray sheet = member(path, u"xl/worksheets/sheet1.xml"_s, error);
    const QByteArray styles = member(path, u"xl/styles.xml"_s, error);
    if (sheet.isEmpty() || styles.isEmpty())
        return false;
    QString ignored;
    const QByteArray shared = member(path, u"xl/sharedStrings.xml"_s, &ignored); // absent without strings

    QStringList strings;
    // Each si adds one entry, even when it is empty, so that the indexes stay right. Formatted
    // text is split over several t elements, which are joined here.
    for (QXmlStreamReader x(shared); !x.atEnd();) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si")
            strings.append(QString());
        else if (x.isStartElement() && x.name() == u"t" && !strings.isEmpty())
            strings.last() += x.readElementText();
    }

    QList<std::pair<QString, double>> fonts;
    QList<bool> borders;
    QList<Style> xfs;
    // The list being read. Element names repeat between lists: cellStyleXfs holds xf elements too,
    // and counting those would shift the indexes that cells use.
    QString section;
    for (QXmlStreamReader x(styles); !x.atEnd();) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == u"fonts" || x.name() == u"borders" || x.name() == u"cellXfs" || x.name() == u"cellStyleXfs")
            section = x.name().toString();
        else if (section == u"fonts" && x.name() == u"font")
            fonts.append({QString(), 0});
        else if (section == u"fonts" && x.name() == u"sz" && !fonts.isEmpty())
            fonts.last().second = a.value(u"val"_s).toDouble();
        else if (section == u"fonts" && x.name() == u"name" && !fonts.isEmpty())
            fonts.last().first = a.value(u"val"_s).toString();
        else if (section == u"borders" && x.name() == u"border")
            borders.append(true);
        else if (section == u"borders" && (x.name() == u"left" || x.name() == u"right" || x.name() == u"top" || x.name() == u"bottom"))
            borders.last() = borders.last() && a.value(u"style"_s) == u"thin";
        else if (section == u"cellXfs" && x.name() == u"xf")
            xfs.append({a.value(u"fontId"_s).toInt(), a.value(u"borderId"_s).toInt()});
    }

    QXmlStreamReader x(sheet);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == u"col") {
            // One col element can cover a range: min 2 and max 4 set the width of columns 2, 3 and
            // 4.
            for (int c = a.value(u"min"_s).toInt(); c <= a.value(u"max"_s).toInt(); ++c)
                widths_.insert(c, a.value(u"width"_s).toDouble());
        } else if (x.name() == u"c") {
            XlsxCell cell;
            const QString r = a.value(u"r"_s).toString();
            // A cell without an s attribute converts to 0 and so takes the first format.
            const Style s = xfs.value(a.value(u"s"_s).toInt());
            cell.fontName = fonts.value(s.font).first;
            cell.fontSize = fonts.value(s.font).second;
            cell.framed = borders.value(s.border, false);
            const QString type = a.value(u"t"_s).toString();
            // Reads on to the end of the cell. One with no value keeps the kind Empty but still
            // gets its font and border.
            while (!(x.isEndElement() && x.name() == u"c") && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
                    const QString v = x.readElementText();
                    if (type == u"s") {
                        cell.kind = XlsxCell::Kind::Text;
                        cell.text = strings.value(v.toInt());
                    } else if (type == u"inlineStr" || type == u"str") {
                        cell.kind = XlsxCell::Kind::Text;
                        cell.text = v;
                    } else {
                        cell.kind = XlsxCell::Kind::Number;
                        cell.text = v;
                        cell.number = v.toDouble();
                    }
                }
            }
            // Skips the column letters: for "AB12" digits stops at 2, and the rest gives row 12.
            // Empty cells count towards lastRow_ too.
            qsizetype digits = 0;
            while (digits < r.size() && !r.at(digits).isDigit())
                ++digits;
            lastRow_ = std::max(lastRow_, r.mid(digits).toInt());
            cells_.insert(r, cell);
        }
    }
    if (x.hasError()) {
        *error = x.errorString();
        return false;
    }
    return true;
}

} // namespace mvtest

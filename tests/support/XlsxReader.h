#pragma once

#include <QHash>
#include <QString>

// Reads back a worksheet written by the program: the first sheet's cells with their kind,
// font and border, and the column widths. The .xlsx is unpacked with `unzip -p`.
namespace mvtest {

struct XlsxCell {
    enum class Kind { Empty, Text, Number } kind = Kind::Empty;
    QString text;       // the string, or the number as stored
    double number = 0;
    QString fontName;
    double fontSize = 0;
    bool framed = false; // a thin line on all four sides
};

class XlsxBook {
public:
    // False with the reason in *error when the file is not a readable workbook.
    bool open(const QString &path, QString *error);
    XlsxCell cell(const QString &ref) const { return cells_.value(ref); }
    bool has(const QString &ref) const { return cells_.contains(ref); }
    int lastRow() const { return lastRow_; }
    double columnWidth(int column) const { return widths_.value(column, 0); } // 1-based
    // "A3".."I4": the cell reference of a 1-based row and column.
    static QString ref(int row, int column);

private:
    QHash<QString, XlsxCell> cells_;
    QHash<int, double> widths_;
    int lastRow_ = 0;
};

} // namespace mvtest

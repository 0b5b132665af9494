#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class QWidget;

namespace mv::sheet {

// A worksheet laid out as the program's exports are: a title in row 1, the column titles in
// row 3, one row per record from row 4, a thin continuous border over the table, columns fitted
// to the titles and records, and lines below the records (a summary, the operator). Columns are
// 1-based as in the spreadsheet. Every cell is in the sheet's font (宋体 10), the title in its own
// size. A QString goes into a text cell (digits stay as typed), a number (int, double,
// mv::Decimal) into a number cell, a null value leaves the cell empty. A decimal that a worksheet
// number cannot hold exactly (more than 15 significant digits) goes into a text cell as its text.
class Worksheet {
public:
    void setTitle(int column, const QString &text, double pointSize = 22);
    void setColumnTitles(const QStringList &titles);
    void addRow(const QVariantList &cells);
    // The border runs from A3 to this column of the last record's row (row 3 without records).
    void setBorderColumns(int columns) { borderColumns_ = columns; }
    // A line below the records (the first at the row after the last record, the next below it):
    // (column, text) pairs.
    void addLine(const QList<std::pair<int, QString>> &cells);
    void setFont(const QString &family, double pointSize);

    int recordCount() const { return int(rows_.size()); }
    // Row of the first line below the records (4 without records).
    int firstLineRow() const { return 4 + recordCount(); }

    // Writes the .xlsx file; false with the reason in *error.
    bool save(const QString &path, QString *error) const;

private:
    int titleColumn_ = 0;
    QString title_;
    double titleSize_ = 22;
    QStringList columnTitles_;
    QList<QVariantList> rows_;
    QList<QList<std::pair<int, QString>>> lines_;
    int borderColumns_ = 0;
    QString font_ = QStringLiteral("宋体");
    double fontSize_ = 10;
};

// The folder for exported worksheets: under the temporary folder, made for this user only (0700)
// and refused when it is anybody else's or a link. Empty with the reason in *error.
QString PrivateExportFolder(QString *error);

// Writes the sheet as a new file in the private folder (named after `baseName`) and opens it with
// the desktop's program for .xlsx files. When it cannot be written or nothing opens it, shows
// "无法输出数据到Excel，可能是系统中未安装Excel。" captioned "输出错误" and returns an empty
// text; the reason goes to `failureReason` when given. Returns the file written.
QString ExportWorksheet(const Worksheet &sheet, const QString &baseName, QWidget *parent = nullptr,
                        QString *failureReason = nullptr);

} // namespace mv::sheet

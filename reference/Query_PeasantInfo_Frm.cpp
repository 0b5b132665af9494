/*
 * Lists the customers of one owner type that match a search text and exports that list. The
 * constructor lays out the search box, declares the fields and grid columns, connects the buttons
 * and ends with a first search. SearchInfo builds the statement and keeps it without its ordering
 * in BaseSQL; a click on the column titles runs BaseSQL again with another order, so it relies on
 * a search having run before. Both ways bind their values through setSearchParams, and the export
 * walks whatever data set they left open.
 */
#include "Query_PeasantInfo_Frm.h"

#include "JiChu_PeasantInfo_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/sheet/Worksheet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/ErrorReport.h"

#include <QDate>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

RegisteredWindow<TQuery_PeasantInfo_Form> Query_PeasantInfo_Form;

namespace {

// The columns one search text is matched against; the birthday and the remark are not searched.
const QStringList kSearchColumns{
    u"UnitName"_s,   u"UnitAddress"_s, u"IDNumber"_s,    u"Sex"_s,        u"Culture"_s, u"LinkmanTel"_s,
    u"LinkmanMobileTel"_s, u"PostalCode"_s, u"PeasantSort"_s, u"SmallTowns"_s, u"Bidada"_s,
};

// The first column opens two brackets and the last closes an extra one: " and ((UnitName LIKE
// :UnitName)", " or (UnitAddress LIKE :UnitAddress)", and so on to " or (Bidada LIKE :Bidada))".
// Without the outer pair the "or" terms would escape the OwnerType condition. Each parameter is
// named after its column, which is what setSearchParams counts on.
QStringList searchLines()
{
    QStringList lines{u"select * from sal_tCustomer where OwnerType = 3 "_s};
    for (qsizetype i = 0; i < kSearchColumns.size(); ++i) {
        const QString &c = kSearchColumns.at(i);
        QString line = (i == 0 ? u" and (("_s : u" or ("_s) + c + u" LIKE :"_s + c + u")"_s;
        if (i == kSearchColumns.size() - 1)
            line += u")"_s;
        lines << line;
    }
    return lines;
}

} // namespace

TQuery_PeasantInfo_Form::TQuery_PeasantInfo_Form(QWidget *parent) : TQuery_Base_Form(parent)
{
    setObjectName(u"Query_PeasantInfo_Form"_s);
    setWindowTitle(u"购机用户查询"_s);

    RzPanel_Top->setFixedHeight(80);
    auto *top = qobject_cast<QHBoxLayout *>(RzPanel_Top->layout());
    auto *search = new QWidget(RzPanel_Top);
    search->setObjectName(u"Panel_Search"_s);
    auto *row = new QHBoxLayout(search);
    row->setContentsMargins(16, 0, 0, 0);
    Label_MC = new QLabel(u"查 询："_s, search);
    Label_MC->setObjectName(u"Label_MC"_s);
    Label_MC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont labelFont(u"宋体"_s);
    labelFont.setPixelSize(15);
    Label_MC->setFont(labelFont);
    RzEd_DingWei = new QLineEdit(search);
    RzEd_DingWei->setObjectName(u"RzEd_DingWei"_s);
    RzEd_DingWei->setFixedWidth(300);
    RzEd_DingWei->setMaxLength(50);
    QFont editFont(u"宋体"_s);
    editFont.setPixelSize(16);
    RzEd_DingWei->setFont(editFont);
    QPalette pal = RzEd_DingWei->palette();
    pal.setColor(QPalette::Base, QColor(227, 232, 242));
    RzEd_DingWei->setPalette(pal);
    Label_MC->setBuddy(RzEd_DingWei);
    row->addWidget(Label_MC);
    row->addWidget(RzEd_DingWei);
    row->addStretch(1);
    top->insertWidget(0, search, 1);

    // This window prints nothing.
    RzBitBtn_Print->hide();
    setTabOrder(RzEd_DingWei, RzBitBtn_Search);
    setTabOrder(RzBitBtn_Search, RzBitBtn_Excel);

    // One list feeds both the data set and the grid, so every grid column names a declared field;
    // the export reads its cells by these names.
    QList<mv::GridColumn> columns;
    for (const JiChuColumn &c : PeasantInfoColumns()) {
        Query_BaoBiao->addField(c.field, mv::FieldKind::String, c.size, c.label);
        mv::GridColumn g;
        g.field = c.field;
        g.width = c.width;
        columns << g;
    }
    DBG_BaoBiao->setColumns(columns);

    connect(RzBitBtn_Search, &QPushButton::clicked, this,
            [this] { mv::Guarded([this] { RzBitBtn_SearchClick(); }); });
    connect(RzBitBtn_Excel, &QPushButton::clicked, this,
            [this] { mv::Guarded([this] { RzBitBtn_ExcelClick(); }); });
    connect(DBG_BaoBiao, &mv::DataGrid::sortMarkingChanged, this,
            [this] { mv::Guarded([this] { DBG_BaoBiaoSortMarkingChanged(); }); });

    // Comes last because the search reads RzEd_DingWei and opens the data set whose fields are
    // added above.
    mv::Guarded([this] { FormCreate(); });
}

TQuery_PeasantInfo_Form::~TQuery_PeasantInfo_Form() = default;

void TQuery_PeasantInfo_Form::FormCreate()
{
    SearchInfo(RzEd_DingWei->text().trimmed());
}

void TQuery_PeasantInfo_Form::RzBitBtn_SearchClick()
{
    SearchInfo(RzEd_DingWei->text().trimmed());
}

// Binds the same pattern to every searched column: "abc" becomes "%abc%". Empty text becomes "%%",
// which matches any value but null, so a row is then listed when at least one searched column is
// not null.
void TQuery_PeasantInfo_Form::setSearchParams(const QString &text)
{
    Query_BaoBiao->clearParams();
    for (const QString &c : kSearchColumns)
        Query_BaoBiao->setParam(c, QString(u'%' + text + u'%'));
}

void TQuery_PeasantInfo_Form::SearchInfo(const QString &text)
{
    Query_BaoBiao->close();
    Query_BaoBiao->setSql({});
    QString sql;
    for (const QString &line : searchLines())
        sql += line + u'\n';
    // Kept without ORDER BY so that the sort can append its own; the statement run here is ordered
    // by UnitName.
    BaseSQL = sql + u' ';
    Query_BaoBiao->setSql(sql + Query_BaoBiao->connection().orderBy({{u"UnitName"_s, true}}));
    setSearchParams(text);
    Query_BaoBiao->open();
}

// Runs the stored statement with the order of the marked titles. The search text is read from the
// edit again, so text changed since the last search takes effect here too.
void TQuery_PeasantInfo_Form::DBG_BaoBiaoSortMarkingChanged()
{
    const QString order = Query_BaoBiao->connection().orderBy(DBG_BaoBiao->sortMarkers());
    DBG_BaoBiao->setUpdatesEnabled(false);
    // Turns painting on again on every way out, also when opening the query throws.
    const auto resume = qScopeGuard([this] { DBG_BaoBiao->setUpdatesEnabled(true); });
    Query_BaoBiao->close();
    Query_BaoBiao->setSql({});
    Query_BaoBiao->setSql(BaseSQL + order);
    setSearchParams(RzEd_DingWei->text().trimmed());
    Query_BaoBiao->open();
}

// Exports the rows in the order shown, reading the data set from its first row to its end, which
// moves its current row.
void TQuery_PeasantInfo_Form::RzBitBtn_ExcelClick()
{
    const QString title = u"购机用户查询"_s;
    mv::sheet::Worksheet sheet;
    const QList<mv::GridColumn> columns = DBG_BaoBiao->columns();
    QStringList titles;
    for (int c = 0; c < columns.size(); ++c)
        titles << DBG_BaoBiao->columnTitle(c);
    sheet.setColumnTitles(titles);
    // Every column is text: identity-card, telephone and postal numbers keep every digit.
    Query_BaoBiao->first();
    while (!Query_BaoBiao->eof()) {
        QVariantList cells;
        for (const mv::GridColumn &c : columns)
            cells << Query_BaoBiao->text(c.field);
        sheet.addRow(cells);
        Query_BaoBiao->next();
    }
    sheet.setBorderColumns(int(columns.size()));
    sheet.setTitle(5, title, 22);
    sheet.addLine({});
    sheet.addLine({{1, u"制单员："_s + CurrentOperator.ZhangHao},
                   {5, u"打印时间："_s + QDate::currentDate().toString(u"yyyy-M-d"_s)}});
    mv::sheet::ExportWorksheet(sheet, title, this);
}

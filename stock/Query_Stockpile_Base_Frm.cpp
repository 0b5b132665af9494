#include "Query_Stockpile_Base_Frm.h"

#include "StockReports.h"
#include "app/Sys_Functions.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/sheet/Worksheet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/GridFooter.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Col = mv::GridColumn;

Col column(const QString &field, const QString &title, int width, bool sortable = true,
           Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    Col c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.sortable = sortable;
    c.alignment = align;
    return c;
}

// Takes the column by value and hands it back, so that calls can wrap column() inside the
// descriptor lists.
Col withFooter(Col c, Col::Footer footer, const QString &text = {}, Qt::Alignment align = {})
{
    c.footer = footer;
    c.footerText = text;
    c.footerAlignment = align;
    return c;
}

QList<TStockpileFilter> filtersWith(const QString &nameLabel, const TStockpileFilter &third)
{
    return {{u"cxLCB_ProductName"_s, nameLabel, u"ProductName"_s, true},
            {u"cxLCB_ProductModel"_s, u"规格型号"_s, u"ProductModel"_s, true},
            third,
            {u"cxLCB_MeasureUnitName"_s, u"计量单位"_s, u"MeasureUnitName"_s, false},
            {u"cxLCB_WareHouseName"_s, u"仓　　库"_s, u"WareHouseName"_s, false, true}};
}

const Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Rows read before the window shows them: several screenfuls, a few milliseconds of reading.
constexpr int FirstRows = 1000;

QList<TStockpileQueryDesc> makeDescriptors()
{
    return {
        {StockpileQueryKind::ProductInfo, u"Query_StockpileProductInfo_Form"_s, u"原材料库存"_s,
         u"view_StockpileProductInfo"_s, u"ProductInfoKeyID"_s, u"bal_StockpileProduct"_s, u"sal_tProductInfo"_s,
         filtersWith(u"原材料名称"_s, {u"cxLCB_ProductColor"_s, u"颜　　色"_s, u"ProductColor"_s, false}),
         {withFooter(column(u"ProductNumber"_s, u"原材料编号"_s, 120), Col::Footer::Text, u"合 计"_s, Centred),
          column(u"ProductName"_s, u"原材料名称"_s, 300),
          column(u"ProductModel"_s, u"规格型号"_s, 200),
          column(u"ProductColor"_s, u"颜色"_s, 100),
          column(u"MeasureUnitName"_s, u"单位"_s, 60, true, Centred),
          withFooter(column(u"StockpileProductAmount"_s, u"库存数量"_s, 100), Col::Footer::Sum),
          column(u"WareHouseName"_s, u"仓库"_s, 100)},
         u"原材料库存表"_s, 2, 7, 6, u"StockpileProductInfo"_s},
        {StockpileQueryKind::ChengPinInfo, u"Query_StockpileChengPinInfo_Form"_s, u"成品库存"_s,
         u"view_StockpileFactoryChengPin"_s, u"ChengPinInfoKeyID"_s, u"bal_StockpileFactoryChengPin"_s,
         u"sal_tChengPinInfo"_s,
         filtersWith(u"成品名称"_s, {u"cxLCB_MatchedPower"_s, u"配套动力"_s, u"MatchedPower"_s, false}),
         {column(u"FactoryNumber"_s, u"出厂编号"_s, 120, false),
          column(u"ProductName"_s, u"成品名称"_s, 250),
          column(u"ProductModel"_s, u"规格型号"_s, 200),
          column(u"MatchedPower"_s, u"配套动力"_s, 120, false),
          column(u"EngineNumbei"_s, u"发动机号"_s, 100, false),
          column(u"SubsidyMoney"_s, u"补贴金额"_s, 90, false),
          column(u"MeasureUnitName"_s, u"单位"_s, 50, true, Centred),
          withFooter(column(u"StockpileProductAmount"_s, u"库存数量"_s, 90), Col::Footer::Sum),
          column(u"WareHouseName"_s, u"仓库"_s, 120)},
         u"成品库存表"_s, 3, 9, 8, u"StockpileChengPinInfo"_s},
    };
}

// The sum as the spreadsheet's general format writes it: up to 15 significant digits.
QString generalNumber(const QString &exactText)
{
    // "1234.50" gives "1234.5". From 1e15 upwards, or below 0.0001, the 'g' format switches to an
    // exponent, and the decimal's own text is used instead.
    const mv::Decimal d = mv::Decimal::fromString(exactText);
    const QString g = QString::number(d.toDouble(), 'g', 15);
    return g.contains(u'e') ? d.toString() : g;
}

// The distinct values of a filter's column in the view, from the catalogue or warehouse rows
// that balance rows with lines refer to (a few thousand) instead of from every row of the view. The
// view joins its balance rows to them by a declared reference, so a key names a row or is null, and
// a null key gives the view's null entry. The OFFSET keeps PostgreSQL from making the EXISTS a hash
// join over every balance row: a probe of the key's index for each item costs far less.
QString filterListSql(const TStockpileQueryDesc &d, int filter, const mv::Connection &c)
{
    const TStockpileFilter &f = d.filters[filter];
    const QString table = f.warehouse ? u"sal_tWareHouse"_s : d.catalogueTable;
    const QString key = f.warehouse ? u"WareHouseKeyID"_s : d.keyField;
    return u"SELECT t.%1 AS Entry FROM %2 t WHERE EXISTS (SELECT 1 FROM %3 b WHERE b.%4 = t.%4 AND b.LineCount > 0"
           " LIMIT 1 OFFSET 0) UNION SELECT NULL FROM (SELECT 1 AS One FROM %3 b WHERE b.%4 IS NULL AND b.LineCount > 0"
           " LIMIT 1) keyless ORDER BY Entry"_s
               .arg(f.field, table, d.balanceTable, key)
           + c.ascNullsFirst();
}

// Calls `then` once, at the turn of the event loop after the widget's first paint (or never,
// when `context` goes first).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *widget, QObject *context, std::function<void()> then)
        : QObject(context), widget_(widget), then_(std::move(then))
    {
        widget_->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint && then_) {
            widget_->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(then_));
            then_ = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    QWidget *widget_;
    std::function<void()> then_;
};

// Calls `then` before the box or its text takes the focus, a click, a key or the wheel: what the
// user reaches is ready by then.
class BeforeReached : public QObject {
public:
    BeforeReached(QComboBox *box, std::function<void()> then) : QObject(box), then_(std::move(then))
    {
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            then_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// Calls `then` once the rows' read has ended: now when they are all there, else at their last
// row, a failed read or the dataset's end (or never, when `context` goes first).
void whenReadEnds(mv::DataSet *rows, QObject *context, const std::function<void()> &then)
{
    if (!rows->canFetchMore()) {
        then();
        return;
    }
    QObject::connect(rows, &mv::DataSet::allRowsFetched, context, then, Qt::SingleShotConnection);
    QObject::connect(rows, &mv::DataSet::readFailed, context, then, Qt::SingleShotConnection);
    QObject::connect(rows, &QObject::destroyed, context, then, Qt::SingleShotConnection);
}

bool isNumberField(const mv::FieldDef &f)
{
    return f.kind == mv::FieldKind::Decimal || f.kind == mv::FieldKind::Integer || f.kind == mv::FieldKind::Float;
}

} // namespace

// The list is built on first use and lives until the program ends, so forms may keep the returned
// reference. A new kind needs an entry in makeDescriptors, since falling out of the loop is
// undefined behaviour.
const TStockpileQueryDesc &StockpileQueryDescOf(StockpileQueryKind kind)
{
    static const QList<TStockpileQueryDesc> all = makeDescriptors();
    for (const TStockpileQueryDesc &d : all)
        if (d.kind == kind)
            return d;
    Q_UNREACHABLE();
}

TQuery_Stockpile_Form::TQuery_Stockpile_Form(StockpileQueryKind kind, QWidget *parent)
    : TQuery_Base_Form(parent), desc_(StockpileQueryDescOf(kind))
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);
    // The filters and the grid columns must exist before FormCreate, which fills the boxes and
    // runs the first search. All of this happens before a derived constructor's body, so the names
    // set there are still null during FormCreate.
    buildFilters();
    DBG_BaoBiao->setColumns(desc_.columns);
    connect(RzBitBtn_Search, &QPushButton::clicked, this, &TQuery_Stockpile_Form::RzBitBtn_SearchClick);
    connect(RzBitBtn_Print, &QPushButton::clicked, this, &TQuery_Stockpile_Form::RzBitBtn_PrintClick);
    connect(RzBitBtn_Excel, &QPushButton::clicked, this, &TQuery_Stockpile_Form::RzBitBtn_ExcelClick);
    connect(DBG_BaoBiao, &mv::DataGrid::sortMarkingChanged, this, &TQuery_Stockpile_Form::DBG_BaoBiaoSortMarkingChanged);
    FormCreate();
}

TQuery_Stockpile_Form::~TQuery_Stockpile_Form() = default;

// Same order as desc_.filters, which lets callers pair box i with filter i. The pointers are null
// until buildFilters has run.
QList<QComboBox *> TQuery_Stockpile_Form::filterBoxes() const
{
    return {cxLCB_ProductName, cxLCB_ProductModel, cxLCB_Third, cxLCB_MeasureUnitName, cxLCB_WareHouseName};
}

void TQuery_Stockpile_Form::buildFilters()
{
    auto *pane = new QWidget(RzPanel_Top);
    pane->setObjectName(u"RzPanel_Filters"_s);
    auto *grid = new QGridLayout(pane);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setHorizontalSpacing(8);
    // Name, third and warehouse on the left from the top; model and unit on the right.
    const QList<QPoint> places{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
    QList<QComboBox *> boxes;
    for (int i = 0; i < desc_.filters.size(); ++i) {
        const TStockpileFilter &f = desc_.filters[i];
        auto *label = new QLabel(f.label + u"："_s, pane);
        label->setObjectName(u"Lab_"_s + f.field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *box = new QComboBox(pane);
        box->setObjectName(f.box);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(20);
        // Narrow enough that both columns fit a window in the smallest main window.
        box->setMinimumWidth(140);
        box->setAccessibleName(f.label);
        label->setBuddy(box);
        grid->addWidget(label, places[i].x(), places[i].y() * 3);
        grid->addWidget(box, places[i].x(), places[i].y() * 3 + 1);
        boxes.append(box);

        auto *list = new mv::MemTable(this);
        list->setObjectName(u"DSet_"_s + f.field);
        list->addField(f.field, mv::FieldKind::String);
        lists_.append(list);
        listsRead_.append(false);
    }
    // A gap between the left column's boxes and the right column's labels; the boxes take the width.
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    cxLCB_ProductName = boxes[0];
    cxLCB_ProductModel = boxes[1];
    cxLCB_Third = boxes[2];
    cxLCB_MeasureUnitName = boxes[3];
    cxLCB_WareHouseName = boxes[4];
    setTabOrder(cxLCB_ProductName, cxLCB_ProductModel);
    setTabOrder(cxLCB_ProductModel, cxLCB_Third);
    setTabOrder(cxLCB_Third, cxLCB_MeasureUnitName);
    setTabOrder(cxLCB_MeasureUnitName, cxLCB_WareHouseName);
    setTabOrder(cxLCB_WareHouseName, RzBitBtn_Search);
    auto *top = qobject_cast<QHBoxLayout *>(RzPanel_Top->layout());
    top->insertWidget(0, pane);
}

// SilentAbort ends the operation without log or message; any other standard exception is logged
// and shown. Either way control returns to the caller, so code after the call still runs, and a
// caller that needs the outcome must record it inside op, as openResult does with ok.
void TQuery_Stockpile_Form::guarded(const QString &what, const std::function<void()> &op)
{
    try {
        op();
    } catch (const mv::SilentAbort &) {
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const mv::DbError *>(&e);
        const QString text = db ? db->text() : QString::fromUtf8(e.what());
        // Logging can itself raise SilentAbort; it is caught here so that the user still sees the
        // original error.
        try {
            WriteLog(desc_.caption + u" "_s + what + u"出错："_s + text);
        } catch (const mv::SilentAbort &) {
        }
        MsgError(what + u"出错：\n"_s + text);
    }
}

void TQuery_Stockpile_Form::FormCreate()
{
    // The rows first: the filter lists follow once the grid has painted and read them, one
    // statement a turn of the event loop. A box reached sooner is filled at once.
    RunStockQuery();
    const QList<QComboBox *> boxes = filterBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        new BeforeReached(boxes[i], [this, i] { FillFilterList(i); });
    // A timer, not a queued call: the events queued behind the paint would run in its turn.
    auto *nextList = new QTimer(this);
    nextList->setSingleShot(true);
    nextList->setInterval(0);
    connect(nextList, &QTimer::timeout, this, [this, nextList] {
        fillNextFilterList();
        if (listsRead_.contains(false))
            nextList->start();
    });
    // Read between the chunks of the rows, the lists would hold the whole list back: they wait
    // for its last row (or its end by a failure or a new search).
    new AfterFirstPaint(DBG_BaoBiao->viewport(), this,
                        [this, nextList] { whenReadEnds(Query_BaoBiao, nextList, [nextList] { nextList->start(); }); });
}

void TQuery_Stockpile_Form::fillNextFilterList()
{
    const qsizetype next = listsRead_.indexOf(false);
    if (next < 0)
        return;
    FillFilterList(int(next));
}

void TQuery_Stockpile_Form::FillFilterLists()
{
    for (int i = 0; i < lists_.size(); ++i)
        FillFilterList(i);
}

void TQuery_Stockpile_Form::FillFilterList(int i)
{
    if (listsRead_[i])
        return;
    listsRead_[i] = true;
    bool ok = false;
    guarded(u"读取筛选列表"_s, [&] {
        QList<QVariantList> entries;
        mv::DataSet read(mv::ConnectMain());
        read.setSql(filterListSql(desc_, i, read.connection()));
        read.open();
        entries.reserve(read.recordCount());
        for (int r = 0; r < read.recordCount(); ++r)
            entries.append(QVariantList{read.value(r, 0)});
        mv::MemTable *list = lists_[i];
        list->createTable(entries);
        QComboBox *box = filterBoxes()[i];
        box->clear();
        QStringList texts;
        texts.reserve(list->recordCount());
        for (int r = 0; r < list->recordCount(); ++r)
            texts.append(list->text(r, 0));
        box->addItems(texts); // one insert into the box's model, not one per entry
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        ok = true;
    });
    // One report of a database that cannot give the lists, not one for each box.
    if (!ok)
        listsRead_.fill(true);
}

bool TQuery_Stockpile_Form::openResult(const QString &sql, const mv::SqlParams &params)
{
    // The new rows are read into a dataset of their own and take the grid's place only once they
    // are all there, so that a statement that fails leaves the rows shown before.
    auto next = std::make_unique<mv::DataSet>(mv::ConnectMain(), this);
    next->setSql(sql);
    // The first rows are shown while the others are read; the quantities are expressions of
    // the views, so their kind is declared for the rows to be read as they come.
    next->setFetchChunk(FirstRows);
    for (const QString &f : {u"WareHousingProductAmount"_s, u"DeliveryProductAmount"_s, u"RetreatLibraryProductAmount"_s,
                             u"WareHousingStockTotalPrice"_s, u"StockpileProductAmount"_s})
        next->addField(f, mv::FieldKind::Decimal);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        next->setParam(it.key(), it.value());
    bool ok = false;
    guarded(u"执行查询"_s, [&] {
        next->open();
        ok = true;
    });
    if (!ok)
        return false;
    mv::DataSet *old = Query_BaoBiao;
    next->setObjectName(old->objectName());
    const auto markers = DBG_BaoBiao->sortMarkers();
    Query_BaoBiao = DS_BaoBiao = next.release();
    DBG_BaoBiao->setDataSet(Query_BaoBiao);
    DBG_BaoBiao->setSortMarkers(markers);
    // The rows shown before go once the new ones are all read, to the worker that frees long
    // lists: freed here they would lengthen the turn that paints, freed while the new rows are
    // read the two threads would contend for the allocator.
    old->setObjectName(QString());
    whenReadEnds(Query_BaoBiao, old, [old] {
        old->close();
        old->deleteLater();
    });
    return true;
}

void TQuery_Stockpile_Form::RunStockQuery()
{
    QStringList lines{u"select * from "_s + desc_.view + u" where ("_s + desc_.keyField + u" <> '') "_s};
    mv::SqlParams params;
    const QList<QComboBox *> boxes = filterBoxes();
    for (int i = 0; i < desc_.filters.size(); ++i) {
        const TStockpileFilter &f = desc_.filters[i];
        const QString text = boxes[i]->currentText();
        const bool inUse = f.trimmed ? !text.trimmed().isEmpty() : !text.isEmpty();
        if (!inUse)
            continue;
        lines.append(u" and ("_s + f.field + u" LIKE :"_s + f.field + u")"_s);
        params.insert(f.field, QString(u'%' + text + u'%'));
    }
    QString base;
    for (const QString &l : std::as_const(lines))
        base += l + u'\n';
    base += u' ';
    if (openResult(base + u" ORDER BY ProductNumber\n"_s, params)) {
        BaseSQL = base;
        BaseParams = params;
        // The rows come back by number: no title marks an order they are no longer in.
        DBG_BaoBiao->clearSortMarkers();
    }
}

void TQuery_Stockpile_Form::RzBitBtn_SearchClick()
{
    RunStockQuery();
}

void TQuery_Stockpile_Form::DBG_BaoBiaoSortMarkingChanged()
{
    // Nulls sort as the smallest value on both back ends.
    const QString order = Query_BaoBiao->connection().orderBy(DBG_BaoBiao->sortMarkers());
    // The values are those the last search ran with, not the boxes as they are now.
    DBG_BaoBiao->setUpdatesEnabled(false);
    openResult(BaseSQL + order, BaseParams);
    DBG_BaoBiao->setUpdatesEnabled(true);
}

void TQuery_Stockpile_Form::RzBitBtn_ExcelClick()
{
    guarded(u"导出Excel"_s, [this] {
        mv::sheet::Worksheet sheet;
        QStringList titles;
        QList<int> fields;
        QList<bool> numbers;
        for (const mv::GridColumn &c : desc_.columns) {
            titles.append(c.title);
            const int f = Query_BaoBiao->fieldIndex(c.field);
            fields.append(f);
            numbers.append(f >= 0 && isNumberField(Query_BaoBiao->field(f)));
        }
        sheet.setColumnTitles(titles);
        Query_BaoBiao->fetchAll();
        // The walk ends on the last record, which the grid shows once it is done.
        Query_BaoBiao->disableControls();
        const auto resume = qScopeGuard([this] { Query_BaoBiao->enableControls(); });
        if (Query_BaoBiao->isActive()) {
            Query_BaoBiao->first();
            while (!Query_BaoBiao->eof()) {
                QVariantList cells;
                for (int c = 0; c < fields.size(); ++c) {
                    const int f = fields[c];
                    const QVariant v = f < 0 ? QVariant() : Query_BaoBiao->value(f);
                    if (numbers[c] && !v.isNull())
                        cells.append(QVariant::fromValue(mv::Decimal::fromVariant(v)));
                    else
                        cells.append(f < 0 ? QString() : Query_BaoBiao->text(Query_BaoBiao->recNo(), f));
                }
                sheet.addRow(cells);
                Query_BaoBiao->next();
            }
        }
        sheet.setBorderColumns(desc_.borderColumns);
        sheet.setTitle(desc_.sheetTitleColumn, desc_.sheetTitle);
        sheet.addLine({{1, u"库存数量统计："_s + generalNumber(DBG_BaoBiao->footerText(desc_.stockColumn - 1))}});
        sheet.addLine({{1, u"制单员："_s + CurrentOperator.ZhangHao},
                       {5, u"打印时间："_s + QDate::currentDate().toString(u"yyyy-M-d"_s)}});
        QString reason;
        if (mv::sheet::ExportWorksheet(sheet, desc_.sheetTitle, this, &reason).isEmpty()) {
            try {
                WriteLog(desc_.caption + u" 导出Excel出错："_s + reason);
            } catch (const mv::SilentAbort &) {
            }
        }
    });
}

void TQuery_Stockpile_Form::RzBitBtn_PrintClick()
{
    Query_BaoBiao->disableControls();
    const int mark = Query_BaoBiao->recNo();
    guarded(u"打印预览"_s, [this] {
        Query_BaoBiao->fetchAll();
        mv::report::Report report(StockReportTemplate(desc_.reportTemplate));
        report.setTitle(windowTitle());
        report.setVariable(u"TempPara"_s, QString());
        report.setVariable(u"DanName"_s, windowTitle());
        report.setVariable(u"BianZhi"_s, CurrentOperator.ZhangHao);
        report.setDataSet(*Query_BaoBiao);
        mv::report::ReportPreview::showReport(report, this);
    });
    if (mark >= 0 && mark < Query_BaoBiao->recordCount())
        Query_BaoBiao->moveTo(mark);
    Query_BaoBiao->enableControls();
}

/*
 * Lists the records whose YouXiaoRiQi falls within a configured period or has already passed,
 * first as a check after sign-in and then in a window with two tabs. A TWakenDesc supplies what
 * differs between certificates and standards, so one query builder, window and export serve both.
 * The period travels through the int behind desc.period: the sign-in check and LoadWakenConfig
 * fill it from the setting table, a tab change overwrites it, and RunWakenQuery reads it back. A
 * period of 0 selects the expired records. WakenQuerySql and SetWakenParams must get the same
 * days, because the statement's parameters depend on it.
 */
#include "Sys_WakenCheck_Frm.h"

#include "Sys_BiaoZhunWakenCheck_Frm.h"
#include "Sys_BiaoZhunWakenConfig_Frm.h"
#include "Sys_ZhengShuWakenCheck_Frm.h"
#include "Sys_ZhengShuWakenConfig_Frm.h"
#include "TaiZhang_BiaoZhunManage_Frm.h"
#include "TaiZhang_ZhengShuManage_Frm.h"
#include "app/Main_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/sheet/Worksheet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ErrorReport.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands in when the setting table has no row, and fills the first tab's caption until
// LoadWakenConfig writes the real period.
constexpr int DefaultWakeDays = 30;
const QColor DueColour(255, 255, 128);
const QColor ExpiredColour(255, 128, 128);
const QColor SelectedColour(0, 128, 128);

// The period of the first setting row; 30 without one.
int readWakeDays(mv::DataSet &config)
{
    // Closing before opening runs the select again, so a period saved since the last read is
    // picked up.
    config.close();
    config.open();
    return config.isEmpty() ? DefaultWakeDays : config.asInt(u"WakeDays"_s);
}

} // namespace

// ---------------------------------------------------------------- the reminder statement

QString WakenQuerySql(const TWakenDesc &desc, int days, bool ordered)
{
    // Each selectSql ends in a space, so the where clause can be appended directly.
    QString sql = desc.selectSql;
    // Both bounds of the due list are inclusive: with 30 days on 1 March it takes 1 March to 31
    // March. The expired list uses a strict comparison, so a record that ends today counts as due,
    // not as expired.
    if (days != 0)
        sql += u"where YouXiaoRiQi <= :YouXiaoRiQi "_s u"and YouXiaoRiQi >= :YouXiaoRiQi1 "_s;
    else
        sql += u"where YouXiaoRiQi < :YouXiaoRiQi "_s;
    // The sign-in check only asks whether a row exists and passes false; the window passes true.
    if (ordered)
        sql += u"order by YouXiaoRiQi"_s;
    return sql;
}

void SetWakenParams(mv::DataSet &query, int days)
{
    // Read once, so both bounds come from the same day even around midnight.
    const QDate today = QDate::currentDate();
    // With 0 days this is today itself, the exclusive upper bound of the expired list.
    query.setParam(u"YouXiaoRiQi"_s, today.addDays(days));
    // YouXiaoRiQi1 appears in the statement only for a non-zero period, so this test must match
    // the one in WakenQuerySql.
    if (days != 0)
        query.setParam(u"YouXiaoRiQi1"_s, today);
}

bool SignedInUserHolds(int privilegeId)
{
    return Main_Form && Main_Form->HasPrivilege(privilegeId);
}

void RunWakenCheckAfterSignIn(const TWakenDesc &desc)
{
    // Passing this test also proves that Main_Form exists, which the lines below rely on when they
    // dereference it.
    if (!SignedInUserHolds(desc.checkPrivilege))
        return;
    *desc.period = readWakeDays(*(Main_Form->*desc.signInConfig));
    // This dataset belongs to the main window and is used for whichever descriptor is passed in.
    // The statement and its parameters are therefore replaced completely on each run; a leftover
    // YouXiaoRiQi1 would not fit a zero-day statement.
    mv::DataSet *query = Main_Form->ADOQ_WakenInfo;
    query->close();
    query->setSql(WakenQuerySql(desc, *desc.period, false));
    query->clearParams();
    SetWakenParams(*query, *desc.period);
    // Set up before open, so the query is closed on each way out, including an exception from open
    // or showWindow.
    const auto closed = qScopeGuard([query] { query->close(); });
    query->open();
    if (!query->isEmpty())
        desc.showWindow();
}

// ---------------------------------------------------------------- the window

TSys_WakenCheck_Form::TSys_WakenCheck_Form(const TWakenDesc &desc, QWidget *parent) : TBase_Form(parent), desc_(desc)
{
    setObjectName(desc_.formName);
    setWindowTitle(desc_.caption);
    setMdiChild(true);
    setMinimumSize(600, 400);
    resize(900, 560);

    // Both datasets are children of the form and are destroyed with it, so the destructor has
    // nothing to release.
    ADOQ_Waken = new mv::DataSet(mv::ConnectMain(), this);
    ADOQ_Waken->setObjectName(desc_.queryName);
    for (const mv::FieldDef &f : std::as_const(desc_.fields))
        ADOQ_Waken->addField(f);
    DSet_WakenConfig = new mv::DataSet(mv::ConnectMain(), this);
    DSet_WakenConfig->setObjectName(desc_.configDataSetName);
    DSet_WakenConfig->setSql(u"select * from "_s + desc_.configTable);

    // The order matters: buildLayout hands ADOQ_Waken to the grid, and FormCreate then needs the
    // tabs and the grid to show the first result.
    buildLayout();
    FormCreate();
}

TSys_WakenCheck_Form::~TSys_WakenCheck_Form() = default;

void TSys_WakenCheck_Form::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    RzPanel_Top = new QFrame(this);
    RzPanel_Top->setObjectName(u"RzPanel_Top"_s);
    RzPanel_Top->setFixedHeight(35);
    auto *strip = new QHBoxLayout(RzPanel_Top);
    strip->setContentsMargins(4, 2, 4, 2);
    RzBitBtn_Excel =
        mv::newBarButton(RzPanel_Top, u"RzBitBtn_Excel"_s, u"导出Excel"_s, QStyle::SP_DialogSaveButton, false);
    btnSearch = mv::newBarButton(RzPanel_Top, u"btnSearch"_s, u"重新检索"_s, QStyle::SP_BrowserReload, false);
    RzBitBtn_Config =
        mv::newBarButton(RzPanel_Top, u"RzBitBtn_Config"_s, u"提醒配置"_s, QStyle::SP_FileDialogDetailedView, false);
    strip->addWidget(RzBitBtn_Excel);
    strip->addWidget(btnSearch);
    strip->addStretch(1);
    strip->addWidget(RzBitBtn_Config);
    outer->addWidget(RzPanel_Top);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(4, 4, 4, 4);
    bodyLayout->setSpacing(0);
    RzTab_Waken = new QTabBar(body);
    RzTab_Waken->setObjectName(desc_.tabName);
    RzTab_Waken->setAccessibleName(desc_.caption);
    RzTab_Waken->setDrawBase(true);
    RzTab_Waken->addTab(u"未来"_s + QString::number(DefaultWakeDays) + desc_.dueTabSuffix);
    RzTab_Waken->addTab(desc_.expiredTabCaption);
    bodyLayout->addWidget(RzTab_Waken);

    DBG_Waken = new mv::DataGrid(body);
    DBG_Waken->setObjectName(desc_.gridName);
    DBG_Waken->setAccessibleName(desc_.caption);
    DBG_Waken->setGridReadOnly(true);
    DBG_Waken->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Waken->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_Waken->setSortMarking(false);
    DBG_Waken->setDataSet(ADOQ_Waken);
    DBG_Waken->setColumns(desc_.columns);
    DBG_Waken->setFooterVisible(true);
    QPalette pal = DBG_Waken->palette();
    // Setting the inactive group too keeps the selected row in the same colour when the grid loses
    // the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, SelectedColour);
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    DBG_Waken->setPalette(pal);
    // The row number is ignored because the colour depends on the tab alone.
    DBG_Waken->setRowColour([this](int, QColor &background, QColor &text) { DBG_WakenDrawColumnCell(background, text); });
    bodyLayout->addWidget(DBG_Waken, 1);
    outer->addWidget(body, 1);

    // Connected after the tabs were added: QTabBar emits currentChanged when its first tab
    // arrives, which would otherwise start a query before the period was loaded.
    connect(RzTab_Waken, &QTabBar::currentChanged, this, [this](int tab) { mv::Guarded([&] { RzTab_WakenChange(tab); }); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { mv::Guarded([&] { btnSearchClick(); }); });
    connect(RzBitBtn_Config, &QPushButton::clicked, this, [this] { mv::Guarded([&] { RzBitBtn_ConfigClick(); }); });
    connect(RzBitBtn_Excel, &QPushButton::clicked, this, [this] { mv::Guarded([&] { RzBitBtn_ExcelClick(); }); });
    connect(DBG_Waken, &mv::DataGrid::recordDoubleClicked, this, [this] { mv::Guarded([&] { DBG_WakenDblClick(); }); });
}

void TSys_WakenCheck_Form::FormCreate()
{
    LoadWakenConfig();
}

void TSys_WakenCheck_Form::LoadWakenConfig()
{
    // ConfiguredDays keeps the setting, while the variable behind desc_.period holds what the
    // current tab lists. Here both get the same value.
    ConfiguredDays = readWakeDays(*DSet_WakenConfig);
    *desc_.period = ConfiguredDays;
    // A period of 45 gives "未来45天内到期证书" for certificates.
    RzTab_Waken->setTabText(0, u"未来"_s + QString::number(ConfiguredDays) + desc_.dueTabSuffix);
    // The new period is listed on its own tab.
    if (RzTab_Waken->currentIndex() != 0) {
        // Without the blocker, the switch to tab 0 would call RzTab_WakenChange and run the query
        // once more before the call below.
        const QSignalBlocker quiet(RzTab_Waken);
        RzTab_Waken->setCurrentIndex(0);
    }
    RunWakenQuery();
}

void TSys_WakenCheck_Form::RunWakenQuery()
{
    ADOQ_Waken->close();
    // Takes the period from the shared variable rather than from ConfiguredDays, so a repeated
    // search stays with the list of the current tab.
    ADOQ_Waken->setSql(WakenQuerySql(desc_, *desc_.period, true));
    ADOQ_Waken->clearParams();
    SetWakenParams(*ADOQ_Waken, *desc_.period);
    ADOQ_Waken->open();
    // The row colours follow the tab and not the data, so the visible rows are repainted in any
    // case.
    DBG_Waken->viewport()->update();
}

// With 30 days configured, tab 0 sets the period to 30 and the other tab sets it to 0. Going back
// to tab 0 takes the days from ConfiguredDays without reading the setting again.
void TSys_WakenCheck_Form::RzTab_WakenChange(int tab)
{
    *desc_.period = tab == 0 ? ConfiguredDays : 0;
    RunWakenQuery();
}

void TSys_WakenCheck_Form::btnSearchClick()
{
    RunWakenQuery();
}

void TSys_WakenCheck_Form::RzBitBtn_ConfigClick()
{
    if (!SignedInUserHolds(desc_.checkPrivilege))
        return;
    desc_.showConfig();
    // showConfig returns no result, so the setting is read again whether or not it was changed.
    // This also brings the user back to the first tab.
    LoadWakenConfig();
}

void TSys_WakenCheck_Form::RzBitBtn_ExcelClick()
{
    ExportWakenListToExcel();
}

void TSys_WakenCheck_Form::ExportWakenListToExcel()
{
    mv::sheet::Worksheet sheet;
    QStringList titles;
    QList<int> fields;
    // Titles and field positions are collected in one pass and stay in step: entry n of both lists
    // belongs to column n.
    for (const mv::GridColumn &c : desc_.columns) {
        titles << c.title;
        fields << ADOQ_Waken->fieldIndex(c.field);
    }
    sheet.setColumnTitles(titles);
    // Every cell is text, as the grid shows it.
    const int rows = ADOQ_Waken->isActive() ? ADOQ_Waken->recordCount() : 0;
    // A column whose field is not found gets an empty cell, so the cells after it stay under their
    // own titles. A closed dataset gives titles without rows.
    for (int r = 0; r < rows; ++r) {
        QVariantList cells;
        for (const int f : std::as_const(fields))
            cells << (f < 0 ? QString() : ADOQ_Waken->text(r, f));
        sheet.addRow(cells);
    }
    sheet.setBorderColumns(int(desc_.columns.size()));
    // The title is the current tab's caption, so the sheet says which of the two lists it holds.
    sheet.setTitle(3, RzTab_Waken->tabText(RzTab_Waken->currentIndex()), 18);
    sheet.addLine({});
    sheet.addLine({{1, u"制单员："_s + CurrentOperator.ZhangHao},
                   {4, u"打印日期："_s + QDate::currentDate().toString(u"yyyy-M-d"_s)}});
    mv::sheet::ExportWorksheet(sheet, desc_.caption, this);
}

void TSys_WakenCheck_Form::DBG_WakenDblClick()
{
    if (!ADOQ_Waken->isActive() || ADOQ_Waken->isEmpty())
        return;
    // The register has its own privilege: a user may see this list and still not open a record
    // from it.
    if (!SignedInUserHolds(desc_.registerPrivilege))
        return;
    TParaPack pack;
    // Both values come from the dataset's current record; the key's field name differs between the
    // two reminders.
    pack.RecordID = ADOQ_Waken->asInt(desc_.keyField);
    pack.CatalogID = ADOQ_Waken->asInt(u"CatalogID"_s);
    desc_.openRegister(pack);
}

void TSys_WakenCheck_Form::DBG_WakenDrawColumnCell(QColor &background, QColor &) const
{
    background = RzTab_Waken->currentIndex() == 0 ? DueColour : ExpiredColour;
}

// ---------------------------------------------------------------- the two reminders

namespace {

mv::GridColumn column(const QString &field, const QString &title, int width)
{
    mv::GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    // The columns offer no sorting, so the list keeps the order by YouXiaoRiQi from the statement.
    c.sortable = false;
    return c;
}

// The first column totals, the second counts.
QList<mv::GridColumn> withFooters(QList<mv::GridColumn> columns)
{
    // Needs at least two columns, as entries 0 and 1 are written without a check. The list is
    // passed by value, so the caller's own list stays unchanged.
    columns[0].footer = mv::GridColumn::Footer::Text;
    columns[0].footerText = u"合 计"_s;
    columns[0].footerAlignment = Qt::AlignCenter;
    columns[1].footer = mv::GridColumn::Footer::Count;
    columns[1].footerText = u" 条记录"_s;
    return columns;
}

// The register's fields, dates shown in the default form (the date alone at midnight).
QList<mv::FieldDef> defaultDateForm(QList<mv::FieldDef> fields)
{
    for (mv::FieldDef &f : fields)
        if (f.kind == mv::FieldKind::DateTime)
            f.displayFormat.clear();
    return fields;
}

} // namespace

const TWakenDesc &ZhengShuWakenDesc()
{
    // Built on the first call and kept until the program ends, so a window can hold a plain
    // reference to it.
    static const TWakenDesc d = [] {
        TWakenDesc s;
        s.formName = u"Sys_ZhengShuWakenCheck_Form"_s;
        s.caption = u"证书鉴定提醒"_s;
        s.configTable = u"S_ZhengShuWakenConfig"_s;
        s.configDataSetName = u"DSet_ZhengShuWakenConfig"_s;
        s.keyField = u"ZhengShuID"_s;
        // CatalogID has no grid column but must stay in the select, because a double click passes
        // it to the register.
        s.selectSql = u"SELECT ZhengShuID, CatalogID, ZhengShuBianHao, ZhengShuName, "_s
                      u"FaZhengDanWei, FaZhengRiQi, YouXiaoRiQi, HuanZhengRiQi, BeiZhu FROM D_ZhengShuInfo "_s;
        s.queryName = u"ADOQ_ZhengShuWaken"_s;
        s.tabName = u"RzTab_ZhengShuWaken"_s;
        s.gridName = u"DBG_ZhengShuWaken"_s;
        s.dueTabSuffix = u"天内到期证书"_s;
        s.expiredTabCaption = u"过期证书"_s;
        s.fields = defaultDateForm(ZhengShuInfoFields());
        s.columns = withFooters({column(u"ZhengShuName"_s, u"型号名称"_s, 200),
                                 column(u"ZhengShuBianHao"_s, u"证书/报告编号"_s, 150),
                                 column(u"FaZhengDanWei"_s, u"发证单位"_s, 200), column(u"YouXiaoRiQi"_s, u"有效日期"_s, 110),
                                 column(u"FaZhengRiQi"_s, u"发证日期"_s, 110), column(u"HuanZhengRiQi"_s, u"换证日期"_s, 110),
                                 column(u"BeiZhu"_s, u"备注"_s, 200)});
        s.period = &ZhengShuWakeDays;
        s.checkPrivilege = 402;
        s.registerPrivilege = 401;
        // A pointer to a member, resolved against Main_Form only when the check runs, so the
        // descriptor does not need a main window to be built.
        s.signInConfig = &TMain_Form::DSet_ZhengShuWakenConfig;
        s.showWindow = &ShowZhengShuWakenCheck;
        s.openRegister = &ShowZhengShuManage;
        s.showConfig = &ShowZhengShuWakenConfig;
        return s;
    }();
    return d;
}

const TWakenDesc &BiaoZhunWakenDesc()
{
    static const TWakenDesc d = [] {
        TWakenDesc s;
        s.formName = u"Sys_BiaoZhunWakenCheck_Form"_s;
        s.caption = u"标准备案提醒"_s;
        s.configTable = u"S_BiaoZhunWakenConfig"_s;
        s.configDataSetName = u"DSet_BiaoZhunWakenConfig"_s;
        s.keyField = u"BiaoZhunID"_s;
        s.selectSql = u"SELECT BiaoZhunID, CatalogID, BiaoZhunBianHao, BiaoZhunName, BeiAnHao, "_s
                      u"FaZhengDanWei, FaZhengRiQi, YouXiaoRiQi, HuanZhengRiQi, BeiZhu FROM D_BiaoZhunInfo "_s;
        s.queryName = u"ADOQ_BiaoZhunWaken"_s;
        s.tabName = u"RzTab_BiaoZhunWaken"_s;
        s.gridName = u"DBG_BiaoZhunWaken"_s;
        s.dueTabSuffix = u"天内到期标准"_s;
        s.expiredTabCaption = u"过期标准"_s;
        s.fields = defaultDateForm(BiaoZhunInfoFields());
        // Unlike the certificates, this list shows BeiAnHao and leaves out HuanZhengRiQi, although
        // the statement selects it.
        s.columns = withFooters({column(u"BiaoZhunName"_s, u"标准名称"_s, 250), column(u"BiaoZhunBianHao"_s, u"标准号"_s, 150),
                                 column(u"BeiAnHao"_s, u"备案号"_s, 150), column(u"FaZhengDanWei"_s, u"备案单位"_s, 200),
                                 column(u"YouXiaoRiQi"_s, u"有效日期"_s, 110), column(u"FaZhengRiQi"_s, u"备案日期"_s, 110),
                                 column(u"BeiZhu"_s, u"备注"_s, 200)});
        s.period = &BiaoZhunWakeDays;
        // Guards the check after sign-in and the settings button; registerPrivilege guards the
        // double click.
        s.checkPrivilege = 502;
        s.registerPrivilege = 501;
        s.signInConfig = &TMain_Form::DSet_BiaoZhunWakenConfig;
        s.showWindow = &ShowBiaoZhunWakenCheck;
        s.openRegister = &ShowBiaoZhunManage;
        s.showConfig = &ShowBiaoZhunWakenConfig;
        return s;
    }();
    return d;
}

/*
 * Builds the common layout of the query windows in one constructor: a fixed-height top panel, the
 * grid and a status bar, stacked in a column without gaps. The data set is created first, since
 * the grid is bound to it further down. No button is connected and no query is opened here.
 * Widgets and data set are created with a parent, which deletes them along with the window.
 */
#include "Query_Base_Frm.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridFooter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TQuery_Base_Form::TQuery_Base_Form(QWidget *parent) : TBase_Form(parent)
{
    setObjectName(u"Query_Base_Form"_s);
    setWindowTitle(u"Query_Base_Form"_s);
    setMdiChild(true);
    resize(942, 723);
    setMinimumSize(600, 500);

    Query_BaoBiao = new mv::DataSet(mv::ConnectMain(), this);
    Query_BaoBiao->setObjectName(u"Query_BaoBiao"_s);
    // The text names no table, so an heir has to set its own SQL before opening the data set.
    Query_BaoBiao->setSql(u"select * from "_s);
    DS_BaoBiao = Query_BaoBiao;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzPanel_Top = new QFrame(this);
    RzPanel_Top->setObjectName(u"RzPanel_Top"_s);
    RzPanel_Top->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    RzPanel_Top->setFixedHeight(120);
    layout->addWidget(RzPanel_Top);
    // The left part stays free for the heirs' filter fields; the buttons stand at the right.
    auto *top = new QHBoxLayout(RzPanel_Top);
    top->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width and so keeps the button pane at the right edge.
    top->addStretch(1);
    auto *buttonPane = new QWidget(RzPanel_Top);
    buttonPane->setObjectName(u"RzPanel_Buttons"_s);
    buttonPane->setFixedWidth(130);
    top->addWidget(buttonPane);
    auto *column = new QVBoxLayout(buttonPane);
    // Side margins of 10 each leave 110 of the pane's 130, exactly the fixed button width set
    // below.
    column->setContentsMargins(10, 8, 10, 8);
    // Buttons stack from top to bottom in the order of the calls.
    auto makeButton = [buttonPane, column](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, buttonPane);
        b->setObjectName(name);
        b->setFixedWidth(110);
        column->addWidget(b);
        return b;
    };
    RzBitBtn_Search = makeButton(u"RzBitBtn_Search"_s, u"执行查询"_s);
    RzBitBtn_Print = makeButton(u"RzBitBtn_Print"_s, u"打印预览"_s);
    RzBitBtn_Excel = makeButton(u"RzBitBtn_Excel"_s, u"导出Excel"_s);
    setTabOrder(RzBitBtn_Search, RzBitBtn_Print);
    setTabOrder(RzBitBtn_Print, RzBitBtn_Excel);

    DBG_BaoBiao = new mv::DataGrid(this);
    DBG_BaoBiao->setObjectName(u"DBG_BaoBiao"_s);
    DBG_BaoBiao->setGridReadOnly(true);
    DBG_BaoBiao->setFooterVisible(true);
    DBG_BaoBiao->setSortMarking(true);
    QFont gridFont(u"宋体"_s);
    // A size in pixels does not follow the screen's DPI as a point size would.
    gridFont.setPixelSize(15);
    DBG_BaoBiao->setFont(gridFont);
    const QColor background(227, 232, 242);
    // The palette is a copy, so the new colours take effect only through setPalette.
    QPalette pal = DBG_BaoBiao->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Window, background);
    DBG_BaoBiao->setPalette(pal);
    // Copied from the grid's font, so the footer keeps its family and size and differs only in
    // weight.
    QFont footerFont = gridFont;
    footerFont.setBold(true);
    DBG_BaoBiao->footer()->setFont(footerFont);
    DBG_BaoBiao->setDataSet(DS_BaoBiao);
    // The only stretch factor in the column, so extra window height goes to the grid.
    layout->addWidget(DBG_BaoBiao, 1);

    RzStatusBar_Query = new mv::PanelStatusBar(this);
    RzStatusBar_Query->setObjectName(u"RzStatusBar_Query"_s);
    RzStatusBar_Query->addPanel(185, u"RzSPane_Info"_s);
    RzStatusBar_Query->addPanel(0);
    // Index 0 is the pane added first; putting another panel before it would make RzSPane_Info
    // point to the wrong one.
    RzSPane_Info = RzStatusBar_Query->panel(0);
    layout->addWidget(RzStatusBar_Query);
}

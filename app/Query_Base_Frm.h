#pragma once

#include "Base_Frm.h"
#include "platform/db/DataSet.h"

class QFrame;
class QLabel;
class QPushButton;

namespace mv {
class DataGrid;
class PanelStatusBar;
}

// Base of the query windows (MDI children): a filter panel with 执行查询, 打印预览 and
// 导出Excel at its right (heirs bind them and put their filter fields in the free left part
// of RzPanel_Top), a read-only grid with a footer over Query_BaoBiao, and a status bar whose
// first pane (RzSPane_Info) is for the heirs' record counts. The report and the
// worksheet export belong to the heirs.
class TQuery_Base_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TQuery_Base_Form(QWidget *parent = nullptr);

    QFrame *RzPanel_Top = nullptr;
    QPushButton *RzBitBtn_Search = nullptr;
    QPushButton *RzBitBtn_Print = nullptr;
    QPushButton *RzBitBtn_Excel = nullptr;
    mv::DataGrid *DBG_BaoBiao = nullptr;
    mv::DataSet *Query_BaoBiao = nullptr; // SQL set by the heirs
    mv::DataSet *DS_BaoBiao = nullptr;    // the grid's data source: Query_BaoBiao itself
    mv::PanelStatusBar *RzStatusBar_Query = nullptr;
    QLabel *RzSPane_Info = nullptr;       // panel 0 of RzStatusBar_Query
};

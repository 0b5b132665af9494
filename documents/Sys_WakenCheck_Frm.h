#pragma once

#include "app/Base_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/widgets/DataGrid.h"

class QFrame;
class QPushButton;
class QTabBar;
class TMain_Form;

namespace mv {
class DataSet;
} // namespace mv

// What tells the two expiry reminders (certificates, standards) apart.
struct TWakenDesc {
    QString formName;
    QString caption;
    QString configTable;        // S_ZhengShuWakenConfig
    QString configDataSetName;  // DSet_ZhengShuWakenConfig
    QString keyField;           // ZhengShuID
    QString selectSql;          // the statement's select and from lines
    QString queryName;          // ADOQ_ZhengShuWaken
    QString tabName;            // RzTab_ZhengShuWaken
    QString gridName;           // DBG_ZhengShuWaken
    QString dueTabSuffix;       // after "未来" and the period: "天内到期证书"
    QString expiredTabCaption;  // "过期证书"
    QList<mv::FieldDef> fields;
    QList<mv::GridColumn> columns;
    int *period = nullptr;      // ZhengShuWakeDays
    int checkPrivilege = 0;     // the check window's command
    int registerPrivilege = 0;  // the register's command
    mv::DataSet *TMain_Form::*signInConfig = nullptr; // the main window's setting dataset
    void (*showWindow)() = nullptr;
    void (*openRegister)(const TParaPack &) = nullptr;
    void (*showConfig)() = nullptr;
};

const TWakenDesc &ZhengShuWakenDesc();
const TWakenDesc &BiaoZhunWakenDesc();

// The reminder statement for a period of `days`: due from today to today + days, or expired
// before today when days is 0; `ordered` adds the check window's ordering.
QString WakenQuerySql(const TWakenDesc &desc, int days, bool ordered);
void SetWakenParams(mv::DataSet &query, int days);

// The check after the sign-in at start-up: reads the period into the period variable and opens
// the check window when records fall due. Users without the check window's right get nothing.
void RunWakenCheckAfterSignIn(const TWakenDesc &desc);

// Whether the signed-in user holds the privilege (no main window: no rights).
bool SignedInUserHolds(int privilegeId);

// A check window: the records falling due within the period on the first tab and the expired
// ones on the second, coloured by tab and counted in the footer; export to a worksheet, the
// settings dialog and, by double click, the record in its register. The two members differ only
// by their descriptor.
class TSys_WakenCheck_Form : public TBase_Form {
    Q_OBJECT
public:
    ~TSys_WakenCheck_Form() override;

    const TWakenDesc &descriptor() const { return desc_; }

    QFrame *RzPanel_Top = nullptr;
    QPushButton *RzBitBtn_Excel = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *RzBitBtn_Config = nullptr;
    QTabBar *RzTab_Waken = nullptr;       // RzTab_ZhengShuWaken / RzTab_BiaoZhunWaken
    mv::DataGrid *DBG_Waken = nullptr;    // DBG_ZhengShuWaken / DBG_BiaoZhunWaken
    mv::DataSet *ADOQ_Waken = nullptr;    // the list
    mv::DataSet *DSet_WakenConfig = nullptr;
    // The period as configured (30 without a setting row).
    int ConfiguredDays = 30;

    void FormCreate();
    void LoadWakenConfig();
    void RunWakenQuery();
    void RzTab_WakenChange(int tab);
    void btnSearchClick();
    void RzBitBtn_ConfigClick();
    void RzBitBtn_ExcelClick();
    void ExportWakenListToExcel();
    void DBG_WakenDblClick();
    void DBG_WakenDrawColumnCell(QColor &background, QColor &text) const;

protected:
    TSys_WakenCheck_Form(const TWakenDesc &desc, QWidget *parent);

private:
    void buildLayout();

    const TWakenDesc &desc_;
};

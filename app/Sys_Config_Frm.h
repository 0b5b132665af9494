#pragma once

#include "Base_Frm.h"
#include "platform/db/Connection.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The database server wizard: takes a server, an account and a password, lists the server's
// databases, creates a missing one from the shipped schema, writes the settings file and
// reconnects the program.
class TSys_Config_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TSys_Config_Form(QWidget *parent = nullptr);
    ~TSys_Config_Form() override;

    // Writes the settings file and the connection settings; false on any error.
    bool SaveConnectionConfig();

    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet_Server = nullptr;
    QGroupBox *GroupBox_Server = nullptr;
    QComboBox *RzCB_Server = nullptr;
    QPushButton *RzBt_Refresh = nullptr;
    QLineEdit *RzEd_UserName = nullptr;
    QLineEdit *RzEdi_PassWord = nullptr;
    QPushButton *RzBt_Next = nullptr;
    QPushButton *RzBt_S_Cancel = nullptr;
    QWidget *TabSheet_Database = nullptr;
    QComboBox *RzCB_Database = nullptr;
    QPushButton *RzBt_Prior = nullptr;
    QPushButton *RzBt_OK = nullptr;
    QPushButton *RzBt_D_Cancel = nullptr;

    // The wizard's own connection to the server; the program's connection is opened afterwards.
    mv::Connection ADOConnection_PZ;

private:
    void FormCreate();
    void RzBt_RefreshClick();
    void RzBt_NextClick();
    void RzBt_PriorClick();
    void RzBt_OKClick();

    void showPage(QWidget *page);
    bool checkFilled(bool withDatabase);
    bool createDatabase(const QString &name);
};

// Runs the wizard modally; true when it was confirmed and the program is connected anew.
bool ShowConfigDialog();

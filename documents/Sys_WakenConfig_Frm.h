#pragma once

#include "app/Base_Frm.h"

class QLabel;
class QPushButton;

namespace mv {
class DataSet;
class DBTextEdit;
} // namespace mv

// The settings dialog of a reminder: the period in days, kept in the first row of its setting
// table. The two members differ only by their table.
class TSys_WakenConfig_Form : public TBase_Form {
    Q_OBJECT
public:
    QLabel *RzLab_WakeDays = nullptr;
    mv::DBTextEdit *cxDBTxt_WakeDays = nullptr;
    QLabel *RzLab_Days = nullptr;
    QPushButton *RzBt_Ok = nullptr;
    QPushButton *RzBt_Cancel = nullptr;
    mv::DataSet *DSet_WakenConfig = nullptr; // the setting table

    void FormCreate();
    void RzBt_OkClick();

protected:
    TSys_WakenConfig_Form(const QString &formName, const QString &table, QWidget *parent);

    void FormShow() override;
    bool FormCloseQuery() override;

private:
    // Writes a pending change; false (after its message) when it cannot be written.
    bool SaveWakenConfig();
    // Whether the user changed the period since the dialog opened or last saved.
    bool hasChanges() const;

    QString table_;
};

// Shows a new settings dialog modally and frees it.
void ShowWakenConfigDialog(TSys_WakenConfig_Form *form);

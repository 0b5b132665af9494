#pragma once

#include "Add_PeasantInfo_Frm.h"

// The edit-buyer dialog: edits the buyer list's current row and closes.
class TModify_PeasantInfo_Form : public TAdd_PeasantInfo_Form {
    Q_OBJECT
public:
    explicit TModify_PeasantInfo_Form(mv::DataSet *target, QWidget *parent = nullptr);

    // The identity-card number and the name of the row when the dialog opened.
    QString OldIDNumber;
    QString OldUnitName;

protected:
    void FormCreate() override;
    void FormShow() override;
    void RzBt_OkClick() override;
};

// Runs the edit dialog on the current row of the open buyer list.
void ModifyPeasantInfo();

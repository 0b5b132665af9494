#pragma once

#include "Add_ChengPinInfo_Frm.h"

// The edit-finished-product dialog: edits the current row of the open browser's list and closes.
class TModify_ChengPinInfo_Form : public TAdd_ChengPinInfo_Form {
    Q_OBJECT
public:
    explicit TModify_ChengPinInfo_Form(mv::DataSet *target, QWidget *parent = nullptr);

    // The stored model and name of the row, kept apart (see CheckInput).
    QString OldModel;
    QString OldName;

protected:
    void FormCreate() override;
    void FormShow() override;
    void RzBt_OkClick() override;
};

// Runs the edit dialog on the current row of the open finished-product browser.
void ModifyChengPinInfo();

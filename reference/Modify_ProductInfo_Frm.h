#pragma once

#include "Add_ProductInfo_Frm.h"

// The edit-raw-material dialog: edits the current row of the open browser's list and closes.
class TModify_ProductInfo_Form : public TAdd_ProductInfo_Form {
    Q_OBJECT
public:
    explicit TModify_ProductInfo_Form(mv::DataSet *target, QWidget *parent = nullptr);

    // The stored number and name of the row.
    QString OldNumber;
    QString OldName;

protected:
    void FormCreate() override;
    void FormShow() override;
    void RzBt_OkClick() override;
};

// Runs the edit dialog on the current row of the open raw-material browser.
void ModifyProductInfo();

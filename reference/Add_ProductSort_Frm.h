#pragma once

#include "app/Add_Basal_Frm.h"
#include "app/Sys_Functions.h"

class QLabel;

// The new-category dialog of the product catalogues: a name (required) and a code.
class TAdd_ProductSort_Form : public TAdd_Basal_Form {
    Q_OBJECT
public:
    explicit TAdd_ProductSort_Form(QWidget *parent = nullptr);

    QLabel *RzLab_Code = nullptr;
    mv::DBTextEdit *cxDBTxt_Code = nullptr;

protected:
    void FormCreate() override;
    void RzBt_OkClick();
};

// Runs the dialog; the new category's name and code, or an empty Name when it was cancelled.
TEditNodePack AddProductSort();

// Where the category dialogs leave their result for their routine.
TEditNodePack &ProductSortResult();

#pragma once

#include "Add_ProductSort_Frm.h"

// The edit-category dialog: the new-category dialog filled with the category's name and code.
class TModify_ProductSort_Form : public TAdd_ProductSort_Form {
    Q_OBJECT
public:
    explicit TModify_ProductSort_Form(const TEditNodePack &current, QWidget *parent = nullptr);

protected:
    void FormShow() override;

private:
    TEditNodePack current_;
};

// Runs the dialog on the current name and code; the edited pair, or an empty Name when it was
// cancelled.
TEditNodePack ModifyProductSort(const TEditNodePack &Current);

#pragma once

#include "Add_RegisterInfo_Frm.h"

// The new-certificate dialog: saves any number of records into the category it was opened for.
class TAdd_ZhengShuInfo_Form : public TRegisterInfo_Form {
    Q_OBJECT
public:
    explicit TAdd_ZhengShuInfo_Form(const TNodeData &category, QWidget *parent = nullptr);

protected:
    TAdd_ZhengShuInfo_Form(Mode mode, const TNodeData &category, QWidget *parent);
};

// Shows the new-certificate dialog over the open register for the category.
void ShowAddZhengShuInfoDialog(const TFileManageTreeFill::TNodeData &category);

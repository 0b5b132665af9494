#pragma once

#include "Add_RegisterInfo_Frm.h"

// The new-standard dialog: saves any number of records into the category it was opened for.
class TAdd_BiaoZhunInfo_Form : public TRegisterInfo_Form {
    Q_OBJECT
public:
    explicit TAdd_BiaoZhunInfo_Form(const TNodeData &category, QWidget *parent = nullptr);

protected:
    TAdd_BiaoZhunInfo_Form(Mode mode, const TNodeData &category, QWidget *parent);
};

// Shows the new-standard dialog over the open register for the category.
void ShowAddBiaoZhunInfoDialog(const TFileManageTreeFill::TNodeData &category);

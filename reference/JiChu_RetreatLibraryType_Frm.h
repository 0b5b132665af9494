#pragma once

#include "JiChu_Base_Frm.h"

// Grid editor of the return voucher types.
class TJiChu_RetreatLibraryType_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_RetreatLibraryType_Form(QWidget *parent = nullptr);
    ~TJiChu_RetreatLibraryType_Form() override;
};

// The open editor (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TJiChu_RetreatLibraryType_Form> JiChu_RetreatLibraryType_Form;

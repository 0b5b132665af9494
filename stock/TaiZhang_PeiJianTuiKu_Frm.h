#pragma once

#include "TaiZhang_Base_Frm.h"

// Ledger of the raw-material return vouchers (原材料退库).
class TTaiZhang_PeiJianTuiKu_Form : public TTaiZhang_Base_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_PeiJianTuiKu_Form(QWidget *parent = nullptr);
    ~TTaiZhang_PeiJianTuiKu_Form() override;
};

// The open ledger (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TTaiZhang_PeiJianTuiKu_Form> TaiZhang_PeiJianTuiKu_Form;

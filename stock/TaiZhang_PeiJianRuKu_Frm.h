#pragma once

#include "TaiZhang_Base_Frm.h"

// Ledger of the raw-material stock-in vouchers (原材料入库).
class TTaiZhang_PeiJianRuKu_Form : public TTaiZhang_Base_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_PeiJianRuKu_Form(QWidget *parent = nullptr);
    ~TTaiZhang_PeiJianRuKu_Form() override;
};

// The open ledger (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TTaiZhang_PeiJianRuKu_Form> TaiZhang_PeiJianRuKu_Form;

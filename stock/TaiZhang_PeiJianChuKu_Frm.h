#pragma once

#include "TaiZhang_Base_Frm.h"

// Ledger of the raw-material stock-out vouchers (原材料出库).
class TTaiZhang_PeiJianChuKu_Form : public TTaiZhang_Base_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_PeiJianChuKu_Form(QWidget *parent = nullptr);
    ~TTaiZhang_PeiJianChuKu_Form() override;
};

// The open ledger (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TTaiZhang_PeiJianChuKu_Form> TaiZhang_PeiJianChuKu_Form;

#pragma once

#include "TaiZhang_Base_Frm.h"

// Ledger of the finished-product return vouchers (成品退库).
class TTaiZhang_ChengPinTuiKu_Form : public TTaiZhang_Base_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_ChengPinTuiKu_Form(QWidget *parent = nullptr);
    ~TTaiZhang_ChengPinTuiKu_Form() override;
};

// The open ledger (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TTaiZhang_ChengPinTuiKu_Form> TaiZhang_ChengPinTuiKu_Form;

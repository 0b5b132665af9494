#pragma once

#include "TaiZhang_Base_Frm.h"

// Ledger of the finished-product stock-in vouchers (成品入库).
class TTaiZhang_ChengPinRuKu_Form : public TTaiZhang_Base_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_ChengPinRuKu_Form(QWidget *parent = nullptr);
    ~TTaiZhang_ChengPinRuKu_Form() override;
};

// The open ledger (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TTaiZhang_ChengPinRuKu_Form> TaiZhang_ChengPinRuKu_Form;

#pragma once

#include "TaiZhang_Base_Frm.h"

// Ledger of the finished-product stock-out vouchers (成品出库).
class TTaiZhang_ChengPinChuKu_Form : public TTaiZhang_Base_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_ChengPinChuKu_Form(QWidget *parent = nullptr);
    ~TTaiZhang_ChengPinChuKu_Form() override;
};

// The open ledger (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TTaiZhang_ChengPinChuKu_Form> TaiZhang_ChengPinChuKu_Form;

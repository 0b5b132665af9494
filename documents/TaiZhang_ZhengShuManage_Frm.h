#pragma once

#include "TaiZhang_Register_Frm.h"

// The certificate register.
class TTaiZhang_ZhengShuManage_Form : public TTaiZhang_Register_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_ZhengShuManage_Form(QWidget *parent = nullptr);
    ~TTaiZhang_ZhengShuManage_Form() override;

    mv::DataSet *DSet_ZhengShuInfo = nullptr;
    mv::DataSet *DS_ZhengShuInfo = nullptr;
    mv::DataSet *DSet_ZhengShu_JiLu = nullptr;
    mv::DataGrid *DBG_ZhengShu_JiLu = nullptr;
};

// The open certificate register, or null.
extern RegisteredWindow<TTaiZhang_ZhengShuManage_Form> TaiZhang_ZhengShuManage_Form;

// Opens the register on the pack's category and record (RecordID -1: none).
void ShowZhengShuManage(const TParaPack &pack);

#pragma once

#include "TaiZhang_Register_Frm.h"

// The standard register.
class TTaiZhang_BiaoZhunManage_Form : public TTaiZhang_Register_Form {
    Q_OBJECT
public:
    explicit TTaiZhang_BiaoZhunManage_Form(QWidget *parent = nullptr);
    ~TTaiZhang_BiaoZhunManage_Form() override;

    mv::DataSet *DSet_BiaoZhunInfo = nullptr;
    mv::DataSet *DS_BiaoZhunInfo = nullptr;
    mv::DataSet *DSet_BiaoZhun_JiLu = nullptr;
    mv::DataGrid *DBG_BiaoZhun_JiLu = nullptr;
};

// The open standard register, or null.
extern RegisteredWindow<TTaiZhang_BiaoZhunManage_Form> TaiZhang_BiaoZhunManage_Form;

// Opens the register on the pack's category and record (RecordID -1: none).
void ShowBiaoZhunManage(const TParaPack &pack);

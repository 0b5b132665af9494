#include "JiChu_ProductionDept_Frm.h"

RegisteredWindow<TJiChu_ProductionDept_Form> JiChu_ProductionDept_Form;

TJiChu_ProductionDept_Form::TJiChu_ProductionDept_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::ProductionDept, parent) {}

TJiChu_ProductionDept_Form::~TJiChu_ProductionDept_Form() = default;

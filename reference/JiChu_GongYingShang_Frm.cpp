#include "JiChu_GongYingShang_Frm.h"

RegisteredWindow<TJiChu_GongYingShang_Form> JiChu_GongYingShang_Form;

TJiChu_GongYingShang_Form::TJiChu_GongYingShang_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::GongYingShang, parent) {}

TJiChu_GongYingShang_Form::~TJiChu_GongYingShang_Form() = default;

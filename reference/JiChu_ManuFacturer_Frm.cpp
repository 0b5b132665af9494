#include "JiChu_ManuFacturer_Frm.h"

RegisteredWindow<TJiChu_ManuFacturer_Form> JiChu_ManuFacturer_Form;

TJiChu_ManuFacturer_Form::TJiChu_ManuFacturer_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::ManuFacturer, parent) {}

TJiChu_ManuFacturer_Form::~TJiChu_ManuFacturer_Form() = default;

#include "JiChu_RetreatLibraryType_Frm.h"

RegisteredWindow<TJiChu_RetreatLibraryType_Form> JiChu_RetreatLibraryType_Form;

TJiChu_RetreatLibraryType_Form::TJiChu_RetreatLibraryType_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::RetreatLibraryType, parent) {}

TJiChu_RetreatLibraryType_Form::~TJiChu_RetreatLibraryType_Form() = default;

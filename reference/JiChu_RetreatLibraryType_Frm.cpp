/*
 * Hands the RetreatLibraryType descriptor to the shared grid editor and, on destruction, nulls the
 * global pointer if it still names this window.
 */
#include "JiChu_RetreatLibraryType_Frm.h"

TJiChu_RetreatLibraryType_Form *JiChu_RetreatLibraryType_Form = nullptr;

TJiChu_RetreatLibraryType_Form::TJiChu_RetreatLibraryType_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::RetreatLibraryType, parent) {}

TJiChu_RetreatLibraryType_Form::~TJiChu_RetreatLibraryType_Form()
{
    if (JiChu_RetreatLibraryType_Form == this)
        JiChu_RetreatLibraryType_Form = nullptr;
}

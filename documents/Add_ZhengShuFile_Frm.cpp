/*
 * Binds the shared add-file dialog to C_ZhengShu_File and runs it for one certificate id.
 */
#include "Add_ZhengShuFile_Frm.h"

using namespace Qt::StringLiterals;

TAdd_ZhengShuFile_Form::TAdd_ZhengShuFile_Form(int ZhengShuID, QWidget *parent)
    : TAdd_FileManage_Form({u"Add_ZhengShuFile_Form"_s, u"C_ZhengShu_File"_s, true}, ZhengShuID, parent)
{
}

void ShowAddZhengShuFileDialog(int ZhengShuID, TFileData &FileData)
{
    const TFileData stored = TAdd_FileManage_Form::Run<TAdd_ZhengShuFile_Form>(ZhengShuID);
    // An empty path leaves the caller's FileData as it was.
    if (!stored.FilePath.isEmpty())
        FileData = stored;
}

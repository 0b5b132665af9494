/*
 * Binds the shared add-file dialog to C_BiaoZhun_File, with the upload time written, and leaves
 * the caller's record untouched when nothing was stored.
 */
#include "Add_BiaoZhunFile_Frm.h"

using namespace Qt::StringLiterals;

TAdd_BiaoZhunFile_Form::TAdd_BiaoZhunFile_Form(int BiaoZhunID, QWidget *parent)
    : TAdd_FileManage_Form({u"Add_BiaoZhunFile_Form"_s, u"C_BiaoZhun_File"_s, true}, BiaoZhunID, parent)
{
}

void ShowAddBiaoZhunFileDialog(int BiaoZhunID, TFileData &FileData)
{
    const TFileData stored = TAdd_FileManage_Form::Run<TAdd_BiaoZhunFile_Form>(BiaoZhunID);
    if (!stored.FilePath.isEmpty())
        FileData = stored;
}

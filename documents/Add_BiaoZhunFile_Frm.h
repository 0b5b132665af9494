#pragma once

#include "Add_FileManage_Frm.h"

// The add-file dialog of the standard register: the file goes into C_BiaoZhun_File with the
// record's BiaoZhunID as its owner.
class TAdd_BiaoZhunFile_Form : public TAdd_FileManage_Form {
    Q_OBJECT
public:
    explicit TAdd_BiaoZhunFile_Form(int BiaoZhunID, QWidget *parent = nullptr);
};

// Shows the dialog for the record; `FileData` receives the stored file when it was stored.
void ShowAddBiaoZhunFileDialog(int BiaoZhunID, TFileData &FileData);

#pragma once

#include "app/Base_Frm.h"
#include "app/Sys_Functions.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Where an add-file dialog stores its file.
struct TFileTableDesc {
    QString formName;
    QString fileTable;
    bool writesAddTime = false; // the register file tables keep the time of the upload
};

// The add-file dialog: a file chosen from disk and the name it is to have, stored whole as a
// row of the file table in one transaction; the owner (folder or register record) is written
// into CatalogID and FileType.
class TAdd_FileManage_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TAdd_FileManage_Form(int ownerId, QWidget *parent = nullptr);
    ~TAdd_FileManage_Form() override;

    QLabel *RzLab_FilePath = nullptr;
    QLineEdit *Ed_FilePath = nullptr;
    QToolButton *Choose_FilePath = nullptr;
    QLabel *RzLab_FileName = nullptr;
    QLineEdit *Ed_FileName = nullptr;
    QPushButton *RzBt_Ok = nullptr;
    QPushButton *RzBt_Cancel = nullptr;

    // Filled when the file was stored.
    TFileData FileData;

    void Choose_FilePathClick();
    void RzBt_OkClick();
    // Stores the file; false after the save message.
    bool SaveFile();

    // Shows the dialog modally and frees it; the stored file, or an empty record.
    template <class T>
    static TFileData Run(int ownerId)
    {
        auto *dialog = new T(ownerId);
        QPointer<T> guard = dialog;
        dialog->runModal();
        TFileData result;
        if (guard) {
            result = guard->confirmed_ ? guard->FileData : TFileData();
            delete guard.data();
        }
        return result;
    }

protected:
    TAdd_FileManage_Form(const TFileTableDesc &desc, int ownerId, QWidget *parent);
    // Freed by the show routine, not by closing.
    void FormClose() override {}

private:
    void buildLayout();
    void runModal();

    TFileTableDesc desc_;
    int ownerId_;
    bool confirmed_ = false;
};

// The document manager's add-file dialog over Experience_File for a folder; the stored file,
// or an empty record when cancelled or not stored.
TFileData ShowAddFileDialog(int folderId);

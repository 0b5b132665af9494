#pragma once

#include "CategoryFiles_Frm.h"
#include "app/Sys_Functions.h"

#include <QList>
#include <QPointer>

class QEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QStackedWidget;
class QToolButton;

// The document manager: a folder tree beside the documents of the selected folder, kept whole
// in Experience_File. Documents come in through the add dialog, by being dropped on the list or
// pasted from the desktop's copied files; they are opened through the temporary folder, found
// by name across all folders, renamed in place and deleted.
class TSys_FileManage_Form : public TCategoryFiles_Form {
    Q_OBJECT
public:
    explicit TSys_FileManage_Form(QWidget *parent = nullptr);
    ~TSys_FileManage_Form() override;

    QLabel *Img_Strip = nullptr;
    QToolButton *SpBt_TreeAdd = nullptr;
    QToolButton *SpBt_TreeAddSub = nullptr;
    QToolButton *SpBt_TreeDel = nullptr;
    QToolButton *SpBt_TreeReName = nullptr;
    QLabel *RzLab_Note = nullptr;
    QStackedWidget *RzPC_Main = nullptr;
    QWidget *TS_Welcome = nullptr;
    QLabel *RzLab_Welcome = nullptr;
    QLabel *RzLab_Title = nullptr;
    QWidget *TS_File = nullptr;
    QPushButton *RzBitBtn_Paste = nullptr;
    QLabel *RzLab_FindName = nullptr;
    QLineEdit *Ed_FindName = nullptr;
    QPushButton *Btn_Find = nullptr;
    QAction *BarBtn_Paste_ManageFile = nullptr;

    void BuildCatalogTree();
    void ShowFolderFiles(QTreeWidgetItem *node);
    void LoadFiles(int folderId);
    void FindFiles(const QString &text);
    void AddFileItem(const TFileData &file);
    void UpdateCatalogButtons();
    void UpdateFileButtons();
    void CentreWelcomeLabel();

    // Files from the desktop: each existing file is stored in the selected folder, folders are
    // skipped; the files that could not be stored are named in one message at the end.
    bool ListViewWindowProc(QEvent *event);
    void HandleDroppedFiles(const QMimeData *mime);
    void RzBitBtn_PasteClick();
    // Stores one file; false (and the error in the log) when it could not be read or stored.
    bool AddFileFromPath(const QString &path);
    int InsertFileRecord(int folderId, const QString &path, const QString &name, const QString &ext);

    // Handlers.
    void RzTv_CatalogChange(QTreeWidgetItem *node);
    bool RzTv_CatalogEditing(QTreeWidgetItem *node) const;
    void RzTv_CatalogEdited(QTreeWidgetItem *node, const QString &text);
    void PopupMenu_CatalogPopup();
    void BarBtn_Add_ManageFileClick();
    void BarBtn_View_ManageFileClick();
    void BarBtn_Del_ManageFileClick();
    void LV_ManageFileEdited(QListWidgetItem *item, const QString &text) override;
    void PopupMenu_ManageFilePopup();
    void Btn_FindClick();

private:
    void buildLayout();
    QWidget *buildTreePanel();
    QWidget *buildWelcomePage();
    QWidget *buildFilePage();
    void connectHandlers();
    void fillList(const QString &sql, const mv::SqlParams &params);
    void storeFiles(const QStringList &paths);
    int selectedFolderId() const;
    QListWidgetItem *firstSelectedItem() const;

    QList<QPointer<QObject>> hooks_;
};

// The open document manager, or null.
extern RegisteredWindow<TSys_FileManage_Form> Sys_FileManage_Form;

// Opens the document manager (once at a time).
void ShowFileManage();

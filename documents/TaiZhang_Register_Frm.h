#pragma once

#include "CategoryFiles_Frm.h"
#include "engine/RegisterRecords.h"
#include "app/ShowChildForm.h"
#include "platform/widgets/DataGrid.h"

class QFrame;
class QTabWidget;

namespace mv {
class DataSet;
} // namespace mv

class TTaiZhang_Register_Form;

// What tells the two registers (certificates, standards) apart: their tables
// (RegisterRecordTables), and the window's lists, captions, texts and dialogs.
struct TRegisterDesc : RegisterRecordTables {
    QString formName;
    QString caption;
    // Record list and history.
    QString infoDataSetName;   // DSet_ZhengShuInfo
    QString infoSourceName;    // DS_ZhengShuInfo
    QString historyDataSetName;
    QString historyGridName;
    QString recordSql;         // "%1" takes the category ids
    QString historySql;
    QList<mv::FieldDef> fields; // labels of the record and history columns
    QList<mv::GridColumn> recordColumns;
    QList<mv::GridColumn> historyColumns;
    // Tree.
    QString treeTable;
    QString rootCaption;
    // Texts.
    QString historyPageCaption;
    QString filePageCaption;
    QString emptyNumberMessage;
    QString numberTakenMessage;
    QString deleteQuestion;    // the number follows after a carriage return
    QString historyDeleteQuestion;
    // The record dialogs and the add-file dialog.
    void (*showAddDialog)(const TFileManageTreeFill::TNodeData &) = nullptr;
    void (*showModifyDialog)(int id) = nullptr;
    void (*showAddFileDialog)(int id, TFileData &) = nullptr;
};

// A register: the category tree beside the records of the selected category and all below it,
// and under them the history and the attached documents of the current record.
class TTaiZhang_Register_Form : public TCategoryFiles_Form {
    Q_OBJECT
public:
    ~TTaiZhang_Register_Form() override;

    const TRegisterDesc &descriptor() const { return desc_; }

    QString OldNumber;
    // The pack the register was opened with.
    TParaPack Pack;

    QPushButton *SpB_Add = nullptr;
    QPushButton *BitBtn_Modify = nullptr;
    QPushButton *SpB_Delete = nullptr;
    QPushButton *SpBt_Close = nullptr;
    mv::DataGrid *DBG_List = nullptr;
    mv::DataSet *DSet_Info = nullptr;     // DSet_ZhengShuInfo / DSet_BiaoZhunInfo
    mv::DataSet *DSet_JiLu = nullptr;     // DSet_ZhengShu_JiLu / DSet_BiaoZhun_JiLu
    mv::DataGrid *DBG_JiLu = nullptr;
    QTabWidget *RzPC_List = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TS_YiQiDocument = nullptr;
    QFrame *RzP_Btn = nullptr;
    QPushButton *SpBt_Del = nullptr;

    // Opening: the tree, then the category and record of the pack.
    void InitForm();
    void OpenOn(const TParaPack &pack);

    QString NodeIdList(QTreeWidgetItem *node) const;
    void LoadRecordsOfNode(QTreeWidgetItem *node);
    void UpdateRecordButtons(QTreeWidgetItem *node);
    void RefreshDetails();
    void LoadAttachedFiles(int id);
    void UpdateFileButtons();
    int CurrentID() const;

    // Handlers.
    void RzTv_CatalogChange(QTreeWidgetItem *node);
    void RzTv_CatalogEdited(QTreeWidgetItem *node, const QString &text);
    void PopupMenu_CatalogPopup();
    void DS_InfoDataChange();
    void DSet_InfoBeforePost(mv::DataSet &ds);
    void RzPC_ListChange(int page);
    void SpB_AddClick();
    void BitBtn_ModifyClick();
    void SpB_DeleteClick();
    void SpBt_CloseClick();
    void SpBt_DelClick();
    void BarBtn_Add_ManageFileClick();
    void BarBtn_View_ManageFileClick();
    void BarBtn_Del_ManageFileClick();
    void LV_ManageFileEdited(QListWidgetItem *item, const QString &text) override;
    void PopupMenu_ManageFilePopup();

protected:
    TTaiZhang_Register_Form(const TRegisterDesc &desc, QWidget *parent);

    bool FormCloseQuery() override;

private:
    void buildLayout();
    bool hasRecords() const;

    TRegisterDesc desc_;
    bool opening_ = false;
};

// The records of the two registers as their lists and dialogs know them, in the dialogs' order.
QList<mv::FieldDef> ZhengShuInfoFields();
QList<mv::FieldDef> BiaoZhunInfoFields();
// The two registers.
const TRegisterDesc &ZhengShuRegisterDesc();
const TRegisterDesc &BiaoZhunRegisterDesc();

// Opens the register of class T through its form variable: a register opened for another
// record is freed first with its frame (no question asked); a new one is initialised on the pack's category
// and record; one opened for the same record only comes forward.
template <class T>
void ShowRegister(RegisteredWindow<T> &form, const TParaPack &pack)
{
    const QList<TBase_Form *> open = TBase_Form::openForms();
    for (TBase_Form *window : open) {
        if (typeid(*window) == typeid(T)) {
            if (static_cast<T *>(window)->Pack.RecordID != pack.RecordID)
                window->discard();
            break;
        }
    }
    if (ShowChildForm(form))
        form->OpenOn(pack);
}

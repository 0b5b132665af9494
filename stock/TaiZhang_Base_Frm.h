#pragma once

#include "app/Base_MDI_Frm.h"
#include "LedgerDescriptors.h"
#include "engine/VoucherEngine.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace mv {
class DataGrid;
class DataSet;
class DBDateEdit;
class FieldLayout;
class DBLookupComboBox;
class DBTextEdit;
class MemTable;
class Splitter;
} // namespace mv

// The voucher frame of the six stock ledgers: toolbar, header page over a one-record buffer, the
// voucher list, and the lines of the shown voucher below. The members differ only by their
// descriptor.
class TTaiZhang_Base_Form : public TBase_MDI_Form {
    Q_OBJECT
public:
    ~TTaiZhang_Base_Form() override;

    const TaiZhangDescriptor &descriptor() const { return desc_; }

    // The three operations the close check, the save prompt and the commands go through.
    // DelEditInfo deletes the list's current row after ConfirmDelete(item); no command uses it.
    virtual void DelEditInfo(const QString &item);
    // The unsaved-changes prompt when the buffer holds changes; false when the user cancelled
    // (or a Yes could not save), which ends the operation that asked.
    virtual bool IsNoSaveInfo();
    // Checks and writes the header; false when a check or the write failed.
    virtual bool SaveInfo();

    // "数据没有保存，保存数据？" with Yes, No and Cancel; false on Cancel (or a failed save).
    bool AskSaveChanges();
    int NextFieldValue(const QString &field, const QString &table);
    QString MakeVoucherNumber(const TDanJuBianHaoPara &p);
    void DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value);

    void LoadHeaderFromList();
    void NewVoucher();
    void ShowBrowseState();
    void LoadDetailLines();
    // Posts the line being edited; a failure is reported as a failed save. False when it failed.
    bool PostDetailEdits();
    // Appends one line from its source row; false (nothing added) when the source row is gone.
    bool AddDetailLine(const QString &itemKey, const QString &scopeKey = {}, const QString &factoryNumber = {});
    // Appends the lines of one add command in one transaction (see VoucherEngine::addLines);
    // returns how many chosen rows were gone. A failing line is thrown after the lines before it
    // are stored.
    int AddDetailLines(const QList<VoucherLineSource> &rows);
    void SetEditorWidths(int w);

    // Toolbar.
    QWidget *RzP_Content_Btn = nullptr;
    QToolButton *SpBt_Add = nullptr;
    QToolButton *SpB_Cancel = nullptr;
    QToolButton *SpBt_Save = nullptr;
    QToolButton *SpBt_Print = nullptr;
    QToolButton *SpBt_Delete = nullptr;
    QToolButton *SpB_Prior = nullptr;
    QToolButton *SpB_Next = nullptr;
    QToolButton *SpBt_Close = nullptr;
    QToolButton *SpBt_Modify = nullptr;
    // Upper area.
    QWidget *RzPanel_Client = nullptr;
    mv::Splitter *cxSplitter_Tools = nullptr;
    QTabWidget *RzPageControl_Content = nullptr;
    QWidget *RzTabSheet_Content = nullptr;
    QWidget *RzP_Content = nullptr;
    QWidget *RzP_Content1 = nullptr;
    QWidget *RzP_Content2 = nullptr;
    QWidget *RzP_Content3 = nullptr;
    QWidget *TS_Browse = nullptr;
    mv::DataGrid *DBG_Edit = nullptr;
    // Lower area.
    QWidget *RzP_Browse_Client = nullptr;
    QTabWidget *RzPC_Browse = nullptr;
    QWidget *TabSheet_Edit = nullptr;
    mv::DataGrid *DBG_Detail = nullptr;
    QWidget *RzP_Btn = nullptr;
    QToolButton *SpBt_Add_Detail = nullptr;
    QToolButton *SpBt_Delete_Detail = nullptr;
    QToolButton *SpBt_Save_Detail = nullptr;
    QWidget *RzP_Bottom = nullptr;
    QLabel *RzLab_Info = nullptr;
    QWidget *RzStatusBar_TaiZhang = nullptr;
    // Header editors.
    mv::DBTextEdit *cxDBTxt_DanHao = nullptr;
    mv::DBDateEdit *DateEditor = nullptr;
    mv::DBLookupComboBox *TypeCombo = nullptr;
    mv::DBLookupComboBox *DBLCB_WareHouse = nullptr;
    mv::DBLookupComboBox *cxDBLCB_BalanceMode = nullptr;
    mv::DBLookupComboBox *PartyCombo = nullptr;
    QToolButton *PartyButton = nullptr;
    // Data.
    mv::DataSet *DSet_Edit = nullptr;
    mv::MemTable *MT_Content = nullptr;
    mv::DataSet *DSet_Content = nullptr;
    mv::DataSet *DSet_Detail = nullptr;
    mv::DataSet *DSet_Type = nullptr;
    mv::DataSet *DSet_WareHouse = nullptr;
    mv::DataSet *DSet_BalanceMode = nullptr;
    mv::DataSet *DSet_Party = nullptr;
    mv::DataSet *DSet_GetCustomer = nullptr;
    mv::DataSet *QueryID = nullptr;

    // Handlers.
    void SpBt_AddClick();
    void SpB_CancelClick();
    void SpBt_SaveClick();
    // Previews the shown voucher as printed (TaiZhang_Print.cpp).
    void SpBt_PrintClick();
    void SpBt_DeleteClick();
    void SpB_PriorClick();
    void SpB_NextClick();
    void SpBt_CloseClick();
    void SpBt_Add_DetailClick();
    void SpBt_Delete_DetailClick();
    void SpBt_Save_DetailClick();
    void DSet_DetailCalcFields();
    void DSet_DetailBeforePost();
    void DBG_EditCellClick();
    void DS_EditDataChange();
    void DS_ContentDataChange();
    void TypeComboClick();
    void DBLCB_WareHouseClick();
    void cxDBLCB_BalanceModeClick();
    void PartyComboClick();
    void PartyButtonClick();
    void DBG_EditSortMarkingChanged();
    void FormActivate();
    void BarPM_MDIPopup();
    void FormResize();
    void RzPageControl_ContentChange();
    void RzPanel_ClientResize();
    // Puts the legend at the right end of the page tabs' row.
    void placeLegend();

    // The editor of a header field (null when the ledger has none).
    QWidget *headerEditor(const QString &objectName) const;
    QLabel *headerLabel(const QString &editorName) const;

protected:
    explicit TTaiZhang_Base_Form(TaiZhangKind kind, QWidget *parent = nullptr);

    void FormCreate();
    void FormShow() override;
    bool FormCloseQuery() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void buildHeaderPage();
    void buildLists();
    void buildLineGrid();
    void setHeaderCaption(const QString &state, bool blue);
    QString headerCaption() const;
    void reopenLookupLists();
    void applyLineLocks();
    // Refuses a save check: message, header page in front, focus on the editor.
    bool refuse(QWidget *editor);
    void copyCustomer(const QVariant &customerKey);
    void openList(const QString &sql);
    void comboPicked(mv::DBLookupComboBox *combo);
    // Runs a command, reporting what fails.
    void guarded(const std::function<void()> &op);

    const TaiZhangDescriptor &desc_;
    VoucherEngine *engine_ = nullptr;
    mv::FieldLayout *layout_ = nullptr;
    QList<QWidget *> editors_;
    int pressRow_ = -2;         // list row when the mouse went down on it
    bool activatedOnce_ = false;
    // A failed reload's box gives the activation back as it closes; that activation is not a
    // reload of its own, or the boxes would follow one another while the database is out of reach.
    bool activating_ = false;
    bool activationSwallowed_ = false;
    bool skipNextActivation_ = false;
    bool subWindowHooked_ = false;
};

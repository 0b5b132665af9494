#pragma once

#include "app/Base_MDI_Frm.h"
#include "reference/PartyKinds.h"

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

// The request for a voucher number.
struct TDanJuBianHaoPara {
    QString Prefix;        // ends in "-", e.g. "CPTK-"
    QString NumberField;   // column of the voucher number
    QString SequenceField; // column that orders the headers by creation
    QString TableName;     // header table
    QString DateField;     // voucher date, whose year and month select the serial
    QDateTime BaseDate;    // the number is made for this date's month
};

// The next voucher number of the month of p.BaseDate: prefix, "yyyy-MM" and a serial of at least
// three digits continued from the voucher of that month created last (by p.SequenceField). Runs
// on `query`, which is left open.
QString MakeVoucherNumber(mv::DataSet &query, const TDanJuBianHaoPara &p);

// Deletes the rows of `table` whose `keyField` equals `value`. No transaction of its own; database
// errors are thrown to the caller.
void DeleteRecordByKey(const QString &table, const QString &keyField, const QString &value);

// The six stock ledgers.
enum class TaiZhangKind { PeiJianRuKu, PeiJianChuKu, PeiJianTuiKu, ChengPinRuKu, ChengPinChuKu, ChengPinTuiKu };

// The three arrangements of the header page.
enum class HeaderLayout { A, B, C };

// What a header editor edits and which list a lookup combo shows.
enum class HeaderEditor { Text, Date, TypeCombo, WareHouseCombo, BalanceModeCombo, PartyCombo };

// One labelled editor of the header page.
struct HeaderField {
    QString editor;  // objectName of the editor
    QString label;   // caption of its label
    QString field;   // column of the header it edits
    HeaderEditor kind = HeaderEditor::Text;
    int size = 0;    // characters a text editor takes
    int panel = 0;   // 0 left, 1 middle, 2 right
    int row = 0;     // 0-based, 30 pixels apart
    bool required = false; // blue label
    bool hidden = false;
};

// One link of the Enter chain: from an editor to the next, or to `fallback` when the next is
// disabled by the lines lock.
struct EnterStep {
    QString from;
    QString to;
    QString fallback;
};

// One column of the voucher list.
struct LedgerColumn {
    QString field;
    QString title;
    int width = 0;
    bool sortable = true;
    bool visible = true;
};

// What sets one ledger apart from the other five.
struct TaiZhangDescriptor {
    TaiZhangKind kind;
    QString formName;       // objectName of the window
    QString caption;        // window caption, also the subject of the page captions
    QString headerTable;    // {H}
    QString keyField;       // {K}
    QString numberField;    // {N}
    QString dateField;      // {D}
    QString typeKeyField;   // {T}
    QString typeNameField;  // {TN}
    QString typeTable;
    QString typeListName;   // objectName of the type list dataset
    QString prefix;
    PartyKind party;
    bool partyRequired = false;
    QString partyKeyField;  // {P}
    QString partyNameField; // {PN}
    QString partyListName;  // objectName of the party list dataset
    QString (*chooseParty)(const QString &unitName) = nullptr;
    bool customerContact = false; // copies the customer's contact into the header
    bool lockParty = false;       // party combo and button locked while the voucher has lines
    HeaderLayout layout = HeaderLayout::A;
    QString lineTable;
    QString lineKeyField;
    QString itemKeyField;
    bool finished = false;        // finished products rather than raw materials
    QString unitPriceField;       // StockUnitPrice or SalesUnitPrice
    QString totalPriceField;      // StockTotalPrice or SalesTotalPrice
    QString enterVoucherFirst;
    QString addHint;              // hint of the add button (empty: none)
    QString deleteHint;
    QString lineTab;              // caption of the line grid's page
    QString sourceSql;            // the source row of a new line
    // Messages.
    QString typeMissing;
    QString partyMissing;
    QString deleteBefore;
    QString deleteAfter;
    QString pendingLines;
    QString menuAdd;
    QString menuDelete;
    // Editor names that differ between the ledgers.
    QString typeEditor;
    QString dateEditor;
    QString partyEditor;
    QString partyButton;
    QList<HeaderField> fields;
    QList<EnterStep> enterChain;
    QList<LedgerColumn> columns;

    QString listSql() const;    // the whole list, by number descending
    QString headerSql() const;  // one stored header by key
    QString linesSql() const;   // the lines of one header
    // Lines come from the stock of the warehouse or the deliveries to the party, one per machine.
    bool linesFromStock() const { return partyRequired; }
    bool linesPerMachine() const { return finished && partyRequired; }
};

const QList<TaiZhangDescriptor> &TaiZhangDescriptors();
const TaiZhangDescriptor &TaiZhangDescriptorOf(TaiZhangKind kind);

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
    mv::DataSet *PubQuery = nullptr;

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
    void copyBufferInto(mv::DataSet &target);
    void copyCustomer(const QVariant &customerKey);
    void openList(const QString &sql);
    void comboPicked(mv::DBLookupComboBox *combo);
    // Runs a command, reporting what fails.
    void guarded(const std::function<void()> &op);

    const TaiZhangDescriptor &desc_;
    mv::FieldLayout *layout_ = nullptr;
    QList<QWidget *> editors_;
    int nextLineSequence_ = 0;  // while a command adds lines: the Sequence of the next one
    int pressRow_ = -2;         // list row when the mouse went down on it
    bool activatedOnce_ = false;
    bool subWindowHooked_ = false;
};

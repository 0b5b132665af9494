#pragma once

#include "PartyKinds.h"
#include "app/Base_Frm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QToolButton;
class QWidget;

namespace mv {
class DataGrid;
class DataSet;
} // namespace mv

// The small catalogues kept in the grid editors: eleven typed into the grid (their descriptors
// are JiChuDescriptors()), and the machine buyers, entered through dialogs (theirs is their own).
enum class JiChuKind {
    WareHousingType,
    DeliveryType,
    RetreatLibraryType,
    WareHouse,
    BalanceMode,
    MeasureUnit,
    ProductColor,
    GongYingShang,
    ManuFacturer,
    Customer,
    ProductionDept,
    PeasantInfo,
};

class TJiChu_Base_Form;

// One grid column of an editor, which is also a persistent field of its dataset.
struct JiChuColumn {
    QString field;
    QString label; // display label of the field, shown as the column title
    int size = 0;  // characters the column holds
    int width = 0; // pixels
};

// What sets one catalogue editor apart from the others. A type table is named by its stem (its
// columns are <stem>KeyID, <stem>Number, <stem>Name); a party editor by its party kind, which
// gives the table, key, OwnerType and messages. JiChuDescriptor::completed() fills the rest.
struct JiChuDescriptor {
    JiChuKind kind;
    QString stem;             // the window is JiChu_<stem>_Form
    QString caption;
    QString nameLabel;        // title of the name column
    QString table;            // type tables only
    QString emptyNameMessage; // type tables only
    QString nameTakenMessage; // type tables only
    std::optional<PartyKind> party;
    QList<JiChuColumn> columns; // empty: the standard columns of a type table or a party
    // A kind entered through dialogs: 增加 runs `insert` instead of appending a row to the grid,
    // and a 修改 button (BitBtn_Modify) running `modify` on the current row takes the place of
    // 保存, which is hidden.
    std::function<void(TJiChu_Base_Form &)> insert;
    std::function<void(TJiChu_Base_Form &)> modify;

    // Derived by completed().
    QString formName;
    QString selectSql;        // command text of DSet_Edit
    QString keyField;
    QString numberField;      // empty when the kind has no number
    QString nameField;
    int ownerType = 0;        // kind of party in a party table; 0 for the type tables
    QStringList numberCheckSql; // the two lines of the uniqueness query on the number
    QStringList nameCheckSql;   // the same on the name

    bool isPartyTable() const { return party.has_value(); }
    // The descriptor with its derived members filled in.
    JiChuDescriptor completed() const;
};

const QList<JiChuDescriptor> &JiChuDescriptors();
const JiChuDescriptor &JiChuDescriptorOf(JiChuKind kind);

// A catalogue grid editor: a button strip and an editable grid over one table, where every post
// and every delete goes to the database at once. The members differ only by their descriptor.
class TJiChu_Base_Form : public TBase_Form {
    Q_OBJECT
public:
    ~TJiChu_Base_Form() override;

    const JiChuDescriptor &descriptor() const { return desc_; }

    QWidget *Panel_Bottom = nullptr;
    QToolButton *SpB_Insert = nullptr;
    QToolButton *SpB_Post = nullptr;
    QToolButton *BitBtn_Modify = nullptr; // only with a modify hook
    QToolButton *SpB_Cancel = nullptr;
    QToolButton *SpeedButton_Del = nullptr;
    QToolButton *SpBt_First = nullptr;
    QToolButton *SpBt_Prior = nullptr;
    QToolButton *SpBt_Next = nullptr;
    QToolButton *SpBt_Last = nullptr;
    QToolButton *SpBt_Close = nullptr;
    mv::DataGrid *DBG_Edit = nullptr;
    mv::DataSet *DSet_Edit = nullptr;
    // Used only by the uniqueness checks.
    mv::DataSet *ADOQ_ISNO_USE = nullptr;

    // Number and name of the row shown while the dataset was last browsing: the values from
    // before the edit while a row is being edited.
    QString OldNumber;
    QString OldName;

    void SpB_InsertClick();
    void SpB_PostClick();
    void BitBtn_ModifyClick();
    void SpB_CancelClick();
    void SpeedButton_DelClick();
    void SpBt_FirstClick();
    void SpBt_PriorClick();
    void SpBt_NextClick();
    void SpBt_LastClick();
    void SpBt_CloseClick();

    void DSet_EditAfterInsert();
    void DSet_EditBeforePost();
    void DS_EditDataChange();

protected:
    TJiChu_Base_Form(JiChuKind kind, QWidget *parent = nullptr);
    // A member whose descriptor is not in the table; `desc` must outlive the window.
    TJiChu_Base_Form(const JiChuDescriptor &desc, QWidget *parent = nullptr);

    void FormCreate();
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void buildLayout();
    // Posts the pending row on the user's request (保存, the close question); false when a
    // check or the database refused it.
    bool postPending();
    // Runs a dataset operation of a button, reporting what fails.
    void guarded(const std::function<void()> &op);
    bool valueTaken(const QStringList &sqlLines, const QString &param, const QString &value);
    [[noreturn]] void refuse(const QString &message, int column);

    const JiChuDescriptor &desc_;
    bool removingEditedRow_ = false; // a cancel is taking the edited row out of the list
};

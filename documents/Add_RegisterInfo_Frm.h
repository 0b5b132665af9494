#pragma once

#include "FileManageTreeFillThrd.h"
#include "app/Add_Basal_Frm.h"
#include "platform/widgets/FieldLayout.h"

#include <QPointer>

class QLabel;
class QToolButton;
class TTaiZhang_Register_Form;

namespace mv {
class DBDateEdit;
class DBLookupComboBox;
} // namespace mv

// What tells the certificate dialogs from the standard dialogs.
struct TRegisterDialogDesc {
    QString addName;
    QString addCaption;
    QString modifyName;
    QString modifyCaption;
    QList<mv::FieldDef> bufferFields;
    // The labelled editors in tab order; the model row's list is the dialog's own.
    QList<mv::FieldRow> editors;
    QString modelEditor; // the model choice of the certificates; empty: a free-text name
    QString infoTable;
    QString keyField;
    QString historyTable;
    QString historyKeyField;
    QString nameField;
    QString numberField;
    QString nameEmptyMessage;
    QString nameCheckSql;
    QString nameTakenMessage;
    QString numberEmptyMessage;
    QString numberCheckSql;
    QString numberTakenMessage;
    QString renewalQuestion;
    // The open register the dialogs write into.
    TTaiZhang_Register_Form *(*openRegister)() = nullptr;
};

// The add and modify dialogs of the register records: a one-record buffer edited in two
// columns of labelled editors, checked, and written with a history row into the open register's
// lists in one transaction. The add dialog stays open for the next record of its category; the
// modify dialog edits the register's current record and closes when saved.
class TRegisterInfo_Form : public TAdd_Basal_Form {
    Q_OBJECT
public:
    using TNodeData = TFileManageTreeFill::TNodeData;
    enum class Mode { Add, Modify };

    const TRegisterDialogDesc &descriptor() const { return desc_; }
    Mode mode() const { return mode_; }

    // The certificate dialogs' model choice.
    mv::DBLookupComboBox *DBLCB_ChengPinInfo = nullptr;
    QToolButton *SpBt_ChooseChengPinInfo = nullptr;
    mv::DataSet *DSet_ChengPinInfo = nullptr;
    mv::DBDateEdit *DBDate_FaZhengRiQi = nullptr;
    QWidget *NumberEditor = nullptr;
    mv::FieldLayout *Fields = nullptr;

    // The number and name of the record a modify dialog was opened on.
    QString OldNumber;
    QString OldName;

    void InitInput();
    void RzBt_OkClick();
    void DBLCB_ChengPinInfoClick();
    void SpBt_ChooseChengPinInfoClick();

    // Shows the dialog modally and frees it.
    template <class T, class... Args>
    static void Run(Args &&...args)
    {
        QPointer<T> dialog = new T(std::forward<Args>(args)...);
        dialog->runModal();
        delete dialog.data();
    }

protected:
    TRegisterInfo_Form(const TRegisterDialogDesc &desc, Mode mode, const TNodeData &category, QWidget *parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    // Freed by the show routine, not by closing.
    void FormClose() override {}

private:
    void buildLayout();
    void runModal();
    QString nameText() const;
    QString numberText() const;
    QWidget *nameEditor() const;
    bool taken(const QString &sql, const QString &field, const QString &value);
    bool checkInput();
    void saveAdd();
    void appendHistory();
    void copyBufferTo(mv::DataSet &target);
    void stampBuffer();
    void saveModify(bool renewal);
    void putListsRight();

    TRegisterDialogDesc desc_;
    Mode mode_;
    TNodeData category_;
};

// The dialogs of the two registers.
const TRegisterDialogDesc &ZhengShuDialogDesc();
const TRegisterDialogDesc &BiaoZhunDialogDesc();

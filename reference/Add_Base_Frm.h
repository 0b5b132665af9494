#pragma once

#include "Choose_Base_Frm.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace mv {
class DBTextEdit;
class DataSet;
class MemTable;
} // namespace mv

// Quick-add dialog of a party picker: a name and a number typed into a one-record buffer,
// checked against the kind and written straight into the open picker's list. The dialog stays
// open, blank again, for the next party after each save.
class TAdd_Base_Form : public TBase_Form {
    Q_OBJECT
public:
    ~TAdd_Base_Form() override;

    const PartyDescriptor &descriptor() const { return desc_; }

    QLabel *RzLab_Name = nullptr;
    mv::DBTextEdit *cxDBTxt_Name = nullptr;
    QLabel *RzLab_BianHao = nullptr;
    mv::DBTextEdit *cxDBTxt_BianHao = nullptr;
    QPushButton *RzBt_Ok = nullptr;
    QPushButton *RzBt_Cancel = nullptr;

    // The edit buffer (fields sName and sBianHao); DS_Info, its data source, is the same object.
    mv::MemTable *MT_Info = nullptr;
    mv::MemTable *DS_Info = nullptr;
    // For the uniqueness checks.
    mv::DataSet *QueryID = nullptr;

    void RzBt_OkClick();
    // Checks the input and writes the party; true when it was stored.
    bool SaveInfo();
    // Writes the party into the picker's list and its table in one transaction.
    bool PostInfo();

    // The show routine of a kind: makes the dialog in `form` for `picker`, shows it modally
    // and frees it.
    template <class T>
    static void RunAdd(RegisteredWindow<T> &form, TChoose_Base_Form *picker)
    {
        QPointer<T> dialog(form.get());
        if (!dialog) {
            dialog = new T(picker);
            form = dialog.data();
        }
        dialog->runModal();
        delete dialog.data();
    }

protected:
    TAdd_Base_Form(PartyKind kind, TChoose_Base_Form *picker, QWidget *parent = nullptr);

    void FormCreate();
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void buildLayout();
    void runModal();
    void resetBuffer();
    bool taken(const QStringList &sqlLines, const QString &param, const QString &value);

    const PartyDescriptor &desc_;
    QPointer<TChoose_Base_Form> picker_;
};

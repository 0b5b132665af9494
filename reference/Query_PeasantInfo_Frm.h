#pragma once

#include "app/Query_Base_Frm.h"

class QLineEdit;

// The machine-buyer query: one search text matched against eleven columns at once, a sort by
// the marked column titles, and the list exported to a worksheet.
class TQuery_PeasantInfo_Form : public TQuery_Base_Form {
    Q_OBJECT
public:
    explicit TQuery_PeasantInfo_Form(QWidget *parent = nullptr);
    ~TQuery_PeasantInfo_Form() override;

    QLabel *Label_MC = nullptr;
    QLineEdit *RzEd_DingWei = nullptr;

    // The statement of the last search without its ordering, for the sort.
    QString BaseSQL;

    void SearchInfo(const QString &text);
    void RzBitBtn_SearchClick();
    void DBG_BaoBiaoSortMarkingChanged();
    void RzBitBtn_ExcelClick();

private:
    void FormCreate();
    void setSearchParams(const QString &text);
};

// The open query (ShowChildForm keeps it here), or null.
extern RegisteredWindow<TQuery_PeasantInfo_Form> Query_PeasantInfo_Form;

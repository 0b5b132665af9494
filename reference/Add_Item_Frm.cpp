#include "Add_Item_Frm.h"

#include "Add_ProductInfo_Frm.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/ErrorReport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TAdd_Item_Form::TAdd_Item_Form(mv::DataSet *target, const TNodeData &category, const QList<mv::FieldDef> &fields,
                               const QStringList &trimmedFields, QWidget *parent)
    : TAdd_Basal_Form(parent), Target(target), CategoryData(category), trimmedFields_(trimmedFields)
{
    for (const mv::FieldDef &d : fields)
        MT_Info->addField(d);
    MakeItemLookupLists(this, DSet_JiLiangDanWei, DSet_ProductColor, DSet_ManuFacturerName);
    connect(RzBt_Ok, &QPushButton::clicked, this, [this] {
        // A number left half typed (a lone sign) is refused before the checks.
        if (mv::finishTyping(this))
            mv::Guarded([this] { RzBt_OkClick(); });
    });
}

QGridLayout *TAdd_Item_Form::newEditGrid(int verticalSpacing)
{
    auto *grid = new QGridLayout(RzPanel_Edit);
    grid->setContentsMargins(16, 16, 24, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(verticalSpacing);
    RzLab_Name->setStyleSheet(u"color: blue;"_s);
    return grid;
}

void TAdd_Item_Form::addRemark(QGridLayout *grid)
{
    RzLab_Remark = ItemLabel(RzPanel_Edit, u"RzLab_Remark"_s, u"备　　注："_s);
    cxDBMemo_Remark = new mv::DBMemo(RzPanel_Edit);
    cxDBMemo_Remark->setMaxLength(100);
    cxDBMemo_Remark->setObjectName(u"cxDBMemo_Remark"_s);
    RzLab_Remark->setBuddy(cxDBMemo_Remark);
    cxDBMemo_Remark->bind(MT_Info, u"Remark"_s);
    grid->addWidget(RzLab_Remark, 3, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(cxDBMemo_Remark, 3, 1, 1, 3);
    grid->setColumnMinimumWidth(0, 100);
    grid->setColumnMinimumWidth(2, 110);
    grid->setRowStretch(3, 1);
}

void TAdd_Item_Form::FormCreate()
{
    TAdd_Basal_Form::FormCreate();
    DSet_JiLiangDanWei->open();
    DSet_ProductColor->open();
    DSet_ManuFacturerName->open();
    FillComboTexts(cxDBLCB_JiLiangDanWei, DSet_JiLiangDanWei, u"MeasureUnitName"_s);
    cxDBLCB_JiLiangDanWei->link()->refresh();
}

void TAdd_Item_Form::FormShow()
{
    TAdd_Basal_Form::FormShow();
    InitInput();
}

bool TAdd_Item_Form::StoreBuffer(bool append, const std::function<void()> &fillNew)
{
    return StoreItemBuffer(MT_Info, Target, append, trimmedFields_, fillNew);
}

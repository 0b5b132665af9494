// The grid's find: the next record whose text matches, and the dialog that asks for it.
#include "DataGrid.h"

#include "DialogRunner.h"
#include "GridCells.h"
#include "Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv {

using namespace Qt::StringLiterals;
using gridcells::shownDef;

namespace {

// The grid's find dialog: a text, one column or all, whole cell, case.
class FindDialog : public QDialog {
public:
    explicit FindDialog(DataGrid *grid) : QDialog(grid), grid_(grid)
    {
        setWindowTitle(u"查找"_s);
        setObjectName(u"GridFindDialog"_s);
        text_ = new QLineEdit(this);
        text_->setObjectName(u"Edit_FindText"_s);
        column_ = new QComboBox(this);
        column_->setObjectName(u"Combo_FindColumn"_s);
        // The item data carries the column number for findNext(), where a negative one means all
        // columns.
        column_->addItem(u"所有列"_s, -1);
        const QList<GridColumn> cols = grid->columns();
        for (int c = 0; c < cols.size(); ++c) {
            // Skipping hidden columns makes entry positions differ from column numbers: with
            // columns 0 and 1 hidden, entry 1 carries column 2.
            if (grid->isColumnHidden(c))
                continue;
            column_->addItem(grid->columnTitle(c).remove(u'\n'), c);
        }
        if (grid->currentIndex().isValid()) {
            const int i = column_->findData(grid->currentIndex().column());
            // A current cell in a hidden column has no entry, so the choice stays on all columns.
            if (i >= 0)
                column_->setCurrentIndex(i);
        }
        whole_ = new QCheckBox(u"整个单元格匹配"_s, this);
        whole_->setObjectName(u"Check_WholeCell"_s);
        case_ = new QCheckBox(u"区分大小写"_s, this);
        case_->setObjectName(u"Check_CaseSensitive"_s);
        findNext_ = new QPushButton(u"查找下一个"_s, this);
        findNext_->setObjectName(u"Btn_FindNext"_s);
        findNext_->setDefault(true);
        findNext_->setEnabled(false);
        auto *close = new QPushButton(u"关闭"_s, this);
        close->setObjectName(u"Btn_Close"_s);

        auto *form = new QFormLayout;
        form->addRow(u"查找内容："_s, text_);
        form->addRow(u"查找范围："_s, column_);
        form->addRow(QString(), whole_);
        form->addRow(QString(), case_);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(findNext_);
        buttons->addWidget(close);
        auto *top = new QVBoxLayout(this);
        top->addLayout(form);
        top->addLayout(buttons);

        connect(text_, &QLineEdit::textChanged, this, [this](const QString &t) { findNext_->setEnabled(!t.isEmpty()); });
        connect(findNext_, &QPushButton::clicked, this, &FindDialog::findNext);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    void findNext()
    {
        const QString t = text_->text();
        if (t.isEmpty())
            return;
        // The dialog stays open after a hit, and the next click goes on from the cell just found.
        const bool found = grid_->findNext(t, column_->currentData().toInt(), whole_->isChecked(), case_->isChecked());
        if (!found) {
            MessageRequest r;
            r.text = u"找不到“%1”。"_s.arg(t);
            r.caption = windowTitle();
            r.icon = QMessageBox::Information;
            MessageService::show(r, this);
        }
    }

    DataGrid *grid_;
    QLineEdit *text_;
    QComboBox *column_;
    QCheckBox *whole_;
    QCheckBox *case_;
    QPushButton *findNext_;
};

} // namespace

// Searches from just after the current cell to the last row, without wrapping to the top. A hit
// moves both the data set and the grid's current cell, which is what makes repeated calls advance.
bool DataGrid::findNext(const QString &text, int column, bool wholeCell, bool caseSensitive)
{
    DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || text.isEmpty())
        return false;
    ds->fetchAll(); // the find sees every row
    QList<int> cols;
    QHeaderView *h = horizontalHeader();
    if (column >= 0) {
        if (column >= model_->columnCount())
            return false;
        cols << column;
    } else {
        // Columns are taken in visual order, so hits follow the screen even after columns were
        // moved.
        for (int vis = 0; vis < h->count(); ++vis) {
            const int c = h->logicalIndex(vis);
            if (!isColumnHidden(c))
                cols << c;
        }
    }
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QModelIndex cur = currentIndex();
    const int startRow = cur.isValid() ? cur.row() : -1;
    // Position in `cols` up to which the current row is skipped. With visible columns 2, 0, 1 and
    // the current cell in column 0 it is 1, so column 1 comes next. A single-column search gets 0
    // and skips the current row; a hidden current column gives -1, so the whole row is searched.
    const int startPos = (cur.isValid() && column < 0) ? int(cols.indexOf(cur.column())) : int(cols.size()) - 1;
    const QList<GridColumn> &gcols = model_->columns();
    // With no current cell startRow is -1: the loop begins at row 0 and the skip below does not
    // apply.
    for (int m = std::max(startRow, 0); m < model_->rowCount(); ++m) {
        // `m` counts grid rows and `r` data set rows; values and moveTo() need `r`, the selection
        // needs `m`.
        const int r = model_->dataSetRow(m);
        for (int k = 0; k < cols.size(); ++k) {
            if (m == startRow && k <= startPos)
                continue;
            const int fi = model_->fieldOf(cols[k]);
            if (fi < 0)
                continue;
            // Matches the text as displayed, with the column's own format applied, rather than the
            // stored value.
            const QString cell = DataSet::displayText(shownDef(ds->field(fi), gcols[cols[k]]), ds->value(r, fi));
            const bool hit = wholeCell ? cell.compare(text, cs) == 0 : cell.contains(text, cs);
            if (!hit)
                continue;
            // The data set moves first; if that fails, the grid's selection is not touched.
            if (!guarded([ds, r] { ds->moveTo(r); }))
                return false;
            // Set just around the selection change, which happens when the data set already stands
            // on this row.
            syncing_ = true;
            selectionModel()->setCurrentIndex(model_->index(m, cols[k]),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            syncing_ = false;
            scrollTo(currentIndex());
            return true;
        }
    }
    return false;
}

void DataGrid::showFindDialog()
{
    FindDialog dlg(this);
    // The dialog can live on the stack because exec() switches off delete-on-close before running
    // it.
    DialogRunner::exec(&dlg);
}

} // namespace mv

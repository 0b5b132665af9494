#pragma once

#include "DataGrid.h"

#include <QWidget>

namespace mv {

// The footer row of a data grid: one cell under each column, aligned with the title sections,
// showing the column's static text, exact sum or record count. Texts are computed again after
// every change of the rows.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid *grid);
    int heightHint() const;
    void invalidate();
    QString text(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString compute(int column, const GridColumn &col) const;
    DataGrid *grid_;
    mutable QStringList texts_;
    mutable bool dirty_ = true;
};

} // namespace mv

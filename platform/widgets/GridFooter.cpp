/*
 * Paints a strip of summary cells under a grid and works out their texts on demand. A change calls
 * invalidate(), which marks the cached texts stale and schedules a repaint. The paint pass asks
 * text() for the columns in view, and the first request after a change rebuilds the whole list
 * through compute(). Column positions are read from the grid's headers at each paint, so none are
 * stored here.
 */
#include "GridFooter.h"

#include "GridCells.h"

#include <QHeaderView>
#include <QPainter>

namespace mv {

using gridcells::isNullValue;
using gridcells::shownDef;

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), grid_(grid)
{
    // Only the weight is set: the rest follows the grid's font.
    QFont f;
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(false);
}

int GridFooter::heightHint() const
{
    return fontMetrics().height() + 8;
}

void GridFooter::invalidate()
{
    dirty_ = true;
    update();
}

QString GridFooter::text(int column) const
{
    // One flag covers all columns, so the sums run over the records once per change and not once
    // per repaint.
    if (dirty_) {
        texts_.clear();
        const QList<GridColumn> cols = grid_->columns();
        for (int c = 0; c < cols.size(); ++c)
            texts_.append(compute(c, cols[c]));
        dirty_ = false;
    }
    // value() answers an index outside the list with a null string instead of asserting.
    return texts_.value(column);
}

QString GridFooter::compute(int column, const GridColumn &col) const
{
    DataSet *ds = grid_->dataSet();
    switch (col.footer) {
    case GridColumn::Footer::None:
        return {};
    case GridColumn::Footer::Text:
        return col.footerText;
    case GridColumn::Footer::Count:
        // Counts and sums wait for the last row of a dataset read in chunks, and have none when
        // the read failed before it.
        if (ds && (ds->canFetchMore() || ds->isIncomplete()))
            return {};
        // A missing or closed dataset counts as 0. The footer text serves as a suffix: 12 records
        // with " rows" give "12 rows".
        return QString::number(ds && ds->isActive() ? ds->recordCount() : 0) + col.footerText;
    case GridColumn::Footer::Sum:
        break;
    }
    const int fi = grid_->dataModel()->fieldOf(column);
    if (!ds || fi < 0 || ds->canFetchMore() || ds->isIncomplete())
        return {};
    // Exact decimal sum over all records, whatever is on screen.
    Decimal sum;
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QVariant v = ds->value(r, fi);
        if (!isNullValue(v))
            sum += Decimal::fromVariant(v);
    }
    const FieldDef def = shownDef(ds->field(fi), col);
    bool ok = false;
    // The format counts as a number of places only if all of it parses as an integer: "2" gives
    // two places, while "" or "0.00" leaves the sum's own places.
    const int places = def.displayFormat.toInt(&ok);
    return ok ? sum.toString(places) : sum.toString();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = grid_->palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QColor line = pal.color(QPalette::Mid);
    p.setPen(line);
    p.drawLine(0, 0, width(), 0);
    QHeaderView *h = grid_->horizontalHeader();
    const int x0 = grid_->verticalHeader()->isHidden() ? 0 : grid_->verticalHeader()->width();
    const QList<GridColumn> cols = grid_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const QRect cell(x0 + h->sectionViewportPosition(c), 1, h->sectionSize(c), height() - 1);
        if (cell.right() < x0 || cell.left() > width())
            continue;
        // Keeps a column scrolled partly off the left out of the strip below the row header: with
        // x0 30 and a position of -20 its cell starts at 10, but is painted from 30.
        p.setClipRect(QRect(x0, 0, width() - x0, height()));
        p.setPen(line);
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        const QString t = text(c);
        if (t.isEmpty())
            continue;
        // A footer alignment of zero falls back to the column's own; only its horizontal part is
        // used.
        Qt::Alignment a = cols[c].footerAlignment ? cols[c].footerAlignment : cols[c].alignment;
        a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        p.setPen(pal.color(QPalette::Text));
        p.drawText(cell.adjusted(3, 0, -4, 0), int(a), t);
    }
}

} // namespace mv

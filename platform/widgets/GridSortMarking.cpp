// The grid's sort marking: which columns the titles mark, in which direction and order.
#include "DataGrid.h"

#include <QGuiApplication>

namespace mv {

// The model marks columns by index, while callers get field names. An index that no longer fits
// the column list is skipped.
QList<QPair<QString, bool>> DataGrid::sortMarkers() const
{
    QList<QPair<QString, bool>> out;
    const QList<GridColumn> &cols = model_->columns();
    for (const auto &m : std::as_const(model_->markers)) {
        if (m.first >= 0 && m.first < cols.size())
            out.append({cols[m.first].field, m.second});
    }
    return out;
}

void DataGrid::setSortMarkers(const QList<QPair<QString, bool>> &markers)
{
    model_->markers.clear();
    for (const auto &m : markers) {
        // A field for which columnOf() gives a negative index is left out; the other markers keep
        // their order.
        const int c = columnOf(m.first);
        if (c >= 0)
            model_->markers.append({c, m.second});
    }
    model_->titlesChanged();
}

void DataGrid::clearSortMarkers()
{
    model_->markers.clear();
    model_->titlesChanged();
}

void DataGrid::clickTitle(int column, bool ctrl)
{
    const QList<GridColumn> &cols = model_->columns();
    if (!sortMarking_ || column < 0 || column >= cols.size() || !cols[column].sortable)
        return;
    auto &markers = model_->markers;
    int at = -1;
    for (int i = 0; i < markers.size(); ++i) {
        if (markers[i].first == column)
            at = i;
    }
    if (!ctrl) {
        // That column alone: first pointing down (descending), then alternating.
        const bool asc = at >= 0 ? !markers[at].second : false;
        markers = {{column, asc}};
        model_->titlesChanged();
        // The signal below also covers Ctrl clicks still waiting, so a later flush must not send
        // it again.
        sortPending_ = false;
        Q_EMIT sortMarkingChanged();
        return;
    }
    // With Ctrl a column goes from unmarked to descending, ascending and back to unmarked, and the
    // others stay. Clicks on A, B, B leave A descending, then B ascending.
    if (at < 0)
        markers.append({column, false});
    else if (!markers[at].second)
        markers[at].second = true;
    else
        markers.removeAt(at);
    model_->titlesChanged();
    sortPending_ = true;
    // While Ctrl is held the signal waits, so several clicks can end in one change.
    if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        flushSortMarking();
}

void DataGrid::flushSortMarking()
{
    if (!sortPending_)
        return;
    // Cleared first, so a slot that flushes again finds nothing pending.
    sortPending_ = false;
    Q_EMIT sortMarkingChanged();
}

} // namespace mv

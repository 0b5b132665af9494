#pragma once

#include "DataGrid.h"

// What the grid, its footer and its find share about a cell.
namespace mv::gridcells {

inline bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The field as a column shows it (the column's display format over the field's).
inline FieldDef shownDef(const FieldDef &def, const GridColumn &col)
{
    FieldDef d = def;
    if (!col.displayFormat.isEmpty())
        d.displayFormat = col.displayFormat;
    return d;
}

} // namespace mv::gridcells

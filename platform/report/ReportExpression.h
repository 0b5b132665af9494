#pragma once

#include <QList>
#include <QString>

namespace mv::report {

// One part of a box text: literal text, or an expression that was in square brackets.
struct TextPart {
    enum class Kind {
        Literal,    // text as it stands (also an unknown bracket text, brackets kept)
        Name,       // a variable or a field of the data row
        Line,       // _RM_Line: running number of the data row, from 1
        Page,       // _RM_Page
        TotalPages, // _RM_TotalPages
        Date,       // _RM_Date: the print date
        Year,       // Year(_RM_Date)
        Month,      // Month(_RM_Date)
        Day,        // Day(_RM_Date)
        Sum,        // Sum(Field): over every row of the report
    };
    Kind kind = Kind::Literal;
    QString text; // the literal, the name or the summed field
};

// Splits a box text into its parts. Built-in names and functions are matched without regard
// to case; anything in brackets that is not one of them is a name.
QList<TextPart> parseBoxText(const QString &text);

} // namespace mv::report

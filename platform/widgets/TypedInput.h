#pragma once

#include "platform/db/DataSet.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace mv {

// What a Chinese keyboard or input method gives, read as the editors expect it, and how the
// editors judge and refuse what was typed.

// Full-width forms (U+FF01 to U+FF5E) as their ASCII characters and the ideographic space as a
// space; every other character stays. One character for one, so positions in the text hold.
QString foldFullWidth(const QString &text);
// A lookup text as the names of a list are compared with it: trimmed, then full-width folded.
QString foldedName(const QString &text);
// A typed date with ASCII digits and separators: full-width folded, 年 and 月 as "-", a closing
// 日 dropped (2027年1月5日 reads 2027-1-5).
QString foldedDateText(const QString &text);
// A text typed into a grid cell over a field of `kind` as the data layer should take it: a number
// with full-width forms in ASCII, a date typed as the date editor reads it (2027年1月5日) as that
// day, anything else as typed.
QVariant typedCellValue(const QString &text, FieldKind kind);
// Tells the user that a key was not taken by `editor`: a beep and `why` as a tooltip at the editor
// (no message box, so the next keys still reach the editor).
void refuseKey(QWidget *editor, const QString &why);

bool isNumberKind(FieldKind kind);
// A sign or a point on its own: the start of a number, not one yet.
bool holdsNoNumber(const QString &text);
// Why a typed number cannot go into a field of `kind` as it stands (not a number, a lone sign or
// point, beyond what the column keeps, or beyond `digitLimit` significant digits when that is not
// 0), or an empty text when it can. Full-width digits and signs count as typed in ASCII; blank text
// is no number.
QString numberEntryError(const QString &text, FieldKind kind, int digitLimit = 0);
// The same for a field of a dataset, with the limit of its connection's database.
QString numberEntryError(const QString &text, const DataSet &dataSet, const FieldDef &field);
// Shows a refusal of what the user entered as a warning box of the program.
void warnEntry(const QString &text, QWidget *parent = nullptr);
// Makes a line edit over a field of `kind` take only what can become a number of that kind
// (full-width forms put in ASCII, pasted text too); an editor given a validator of its own keeps
// it. A text kind takes anything again.
void setNumberInput(QLineEdit *edit, FieldKind kind);
// The tooltip of a key a number editor refused.
QString numberKeyHint();
// The tooltip of a key beyond what a text editor of `maxLength` characters takes.
QString lengthHint(int maxLength);

} // namespace mv

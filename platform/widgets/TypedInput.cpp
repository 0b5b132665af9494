/*
 * Turns typed text into the form the data layer expects and judges whether it can be stored as a
 * number. Full-width folding comes first in the number checks, so they deal with ASCII digits and
 * signs. Numbers are checked at two levels: the validator set by setNumberInput() filters keys and
 * admits unfinished input, while numberEntryError() judges a finished text, with its range and
 * digits, and returns the refusal to show.
 */
#include "TypedInput.h"

#include "DataEditors.h"
#include "Messages.h"
#include "platform/db/Decimal.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>
#include <QValidator>
#include <limits>

namespace mv {

using namespace Qt::StringLiterals;

QString foldFullWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Both ranges run in the same order, so one shift serves all: full-width 5, U+FF15,
        // becomes 0x14 + 0x21 = 0x35, the ASCII "5".
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QChar(u' ');
    }
    return out;
}

QString foldedName(const QString &text)
{
    return foldFullWidth(text).trimmed();
}

QString foldedDateText(const QString &text)
{
    QString s = foldFullWidth(text).trimmed();
    // Only a 日 at the very end is dropped. A text without a day keeps its last separator: 2027年1月
    // becomes "2027-1-".
    if (s.endsWith(u'日'))
        s.chop(1);
    s.replace(u'年', u'-').replace(u'月', u'-');
    return s;
}

QVariant typedCellValue(const QString &text, FieldKind kind)
{
    if (isNumberKind(kind))
        return foldFullWidth(text);
    QDate day;
    // Text that does not read as a date is passed on folded, not refused. Kinds other than numbers
    // and dates keep their full-width characters.
    if (kind == FieldKind::DateTime && DBDateEdit::readTyped(text, &day) == DBDateEdit::Typed::Date)
        return day.startOfDay();
    return kind == FieldKind::DateTime ? foldFullWidth(text) : text;
}

void refuseKey(QWidget *editor, const QString &why)
{
    QApplication::beep();
    // The tooltip hangs from the editor's lower left corner; without an editor only the beep
    // remains.
    if (editor)
        QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), why, editor);
}

// ---------------------------------------------------------------- numbers

bool isNumberKind(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::Decimal || kind == FieldKind::Float;
}

bool holdsNoNumber(const QString &text)
{
    // Both parts are optional, so an empty text matches too, as do "-" and "+."; "-.5" does not.
    static const QRegularExpression lone(u"^[-+]?\\.?$"_s);
    return lone.match(foldFullWidth(text).trimmed()).hasMatch();
}

QString numberEntryError(const QString &input, FieldKind kind, int digitLimit)
{
    if (!isNumberKind(kind))
        return {};
    // The messages quote the text as the user typed it, while the checks use the folded one.
    const QString typed = input.trimmed();
    const QString text = foldFullWidth(typed);
    if (text.isEmpty())
        return {};
    // Either side of the point may be empty, so "5." and ".5" pass. "-" and "." fit the pattern as
    // well, which is why two empty parts are refused below.
    static const QRegularExpression form(u"^[-+]?([0-9]*)(?:\\.([0-9]*))?$"_s);
    const QRegularExpressionMatch m = form.match(text);
    QString whole = m.captured(1);
    QString places = m.captured(2);
    if (!m.hasMatch() || (whole.isEmpty() && places.isEmpty()))
        return u"“%1”不是有效的数值。"_s.arg(typed);
    // A Float is judged by its form alone and passes all that follows.
    if (kind == FieldKind::Integer) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        // Tested before the range, because toLongLong() also fails on "1.0", which would then be
        // reported as out of range.
        if (m.capturedLength(2) > 0 || text.contains(u'.'))
            return u"“%1”不是有效的整数。"_s.arg(typed);
        // Parsing in 64 bits lets 2147483648 be read and compared; a number too long even for that
        // clears ok and gets the same message.
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return u"“%1”超出范围：整数只能在 -2147483648 到 2147483647 之间。"_s.arg(typed);
    } else if (kind == FieldKind::Decimal) {
        // Zeros that add no value do not count towards the limits: 007.500 is measured as one
        // whole digit and one place.
        while (whole.startsWith(u'0'))
            whole.remove(0, 1);
        while (places.endsWith(u'0'))
            places.chop(1);
        if (whole.size() > NumberIntegerDigits || places.size() > NumberPlaces)
            return u"“%1”超出范围：整数部分最多 %2 位，小数部分最多 %3 位。"_s.arg(typed)
                .arg(NumberIntegerDigits)
                .arg(NumberPlaces);
        if (digitLimit > 0 && Decimal::fromString(text).significantDigits() > digitLimit)
            return u"“%1”超出范围：此数据库的数值最多保存 %2 位有效数字。"_s.arg(typed).arg(digitLimit);
    }
    return {};
}

QString numberEntryError(const QString &text, const DataSet &dataSet, const FieldDef &field)
{
    return numberEntryError(text, field.kind, dataSet.connection().decimalDigitLimit());
}

void warnEntry(const QString &text, QWidget *parent)
{
    MessageRequest r;
    r.text = text;
    r.caption = ProgramCaption;
    r.icon = QMessageBox::Warning;
    MessageService::show(r, parent);
}

namespace {

// Takes what can become a number of its kind, with full-width digits and signs put in ASCII.
class NumberInputValidator : public QValidator {
public:
    NumberInputValidator(FieldKind kind, QObject *parent) : QValidator(parent), kind_(kind)
    {
        setObjectName(ownName());
    }
    static QString ownName() { return u"mvNumberValidator"_s; }
    FieldKind kind() const { return kind_; }

    State validate(QString &input, int &) const override
    {
        static const QRegularExpression integer(u"^[-+]?[0-9]*$"_s);
        static const QRegularExpression decimal(u"^[-+]?[0-9]*\\.?[0-9]*$"_s);
        const QString folded = foldFullWidth(input);
        if (!(kind_ == FieldKind::Integer ? integer : decimal).match(folded).hasMatch())
            return Invalid;
        // The folded text replaces the typed one in the editor. It has the same length, so the
        // cursor position still fits.
        input = folded;
        // A lone sign or point must be let through, or "-5" could not be typed key by key.
        return holdsNoNumber(folded) ? Intermediate : Acceptable;
    }

private:
    FieldKind kind_;
};

} // namespace

void setNumberInput(QLineEdit *edit, FieldKind kind)
{
    const QValidator *current = edit->validator();
    if (current && current->objectName() != NumberInputValidator::ownName())
        return;
    // An equal validator is kept, so repeated calls for the same kind change nothing.
    const auto *own = dynamic_cast<const NumberInputValidator *>(current);
    if (own && own->kind() == kind)
        return;
    // The line edit does not own its validator: it is detached before being deleted, so that the
    // edit keeps no dangling pointer.
    edit->setValidator(nullptr);
    delete current;
    if (!isNumberKind(kind))
        return;
    edit->setValidator(new NumberInputValidator(kind, edit));
}

QString lengthHint(int maxLength)
{
    return u"这里最多输入 %1 个字符。"_s.arg(maxLength);
}

QString numberKeyHint()
{
    return u"这里只能输入数值：数字、正负号和小数点，不加千位分隔符。"_s;
}

} // namespace mv

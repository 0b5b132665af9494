/*
 * Breaks the text of a report box into literal pieces and bracketed placeholders. parseBoxText()
 * finds each "[...]" pair and partOf() classifies what is inside; whatever it does not recognise
 * goes back into the literal text, brackets included. No values are looked up here, so a
 * well-formed name is accepted whether or not such a field exists.
 */
#include "ReportExpression.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mv::report {

namespace {

bool isName(const QString &s)
{
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9_.]*$"_s);
    return re.match(s).hasMatch();
}

TextPart partOf(const QString &inner)
{
    using K = TextPart::Kind;
    const QString e = inner.trimmed();
    const QString lower = e.toLower();
    // The built-in names must be tested before isName(), which would accept them as ordinary
    // fields.
    if (lower == u"_rm_line")
        return {K::Line, {}};
    if (lower == u"_rm_page")
        return {K::Page, {}};
    if (lower == u"_rm_totalpages")
        return {K::TotalPages, {}};
    if (lower == u"_rm_date")
        return {K::Date, {}};
    static const QRegularExpression call(u"^([A-Za-z]+)\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*\\)$"_s);
    const auto m = call.match(e);
    if (m.hasMatch()) {
        const QString fn = m.captured(1).toLower();
        const QString arg = m.captured(2);
        const bool onDate = arg.toLower() == u"_rm_date";
        if (fn == u"year" && onDate)
            return {K::Year, {}};
        if (fn == u"month" && onDate)
            return {K::Month, {}};
        if (fn == u"day" && onDate)
            return {K::Day, {}};
        // Function names ignore letter case, while the argument keeps its own. A name starting
        // with "_" cannot be summed, so such a call stays literal.
        if (fn == u"sum" && !arg.startsWith(u'_'))
            return {K::Sum, arg};
    }
    if (isName(e))
        return {K::Name, e};
    return {K::Literal, u'[' + inner + u']'};
}

} // namespace

// "No. [Code]/[_RM_Page]" gives the literal "No. ", the name Code, the literal "/" and the page
// number. A "[" without a later "]" is plain text, and neighbouring literal pieces are merged into
// one part.
QList<TextPart> parseBoxText(const QString &text)
{
    QList<TextPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype close = c == u'[' ? text.indexOf(u']', i + 1) : -1;
        if (close < 0) {
            literal += c;
            ++i;
            continue;
        }
        const TextPart part = partOf(text.mid(i + 1, close - i - 1));
        if (part.kind == TextPart::Kind::Literal) {
            literal += part.text;
        } else {
            if (!literal.isEmpty())
                parts.append({TextPart::Kind::Literal, literal});
            literal.clear();
            parts.append(part);
        }
        i = close + 1;
    }
    if (!literal.isEmpty())
        parts.append({TextPart::Kind::Literal, literal});
    return parts;
}

} // namespace mv::report

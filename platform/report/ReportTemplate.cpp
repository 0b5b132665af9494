/*
 * Turns a JSON description of page size, margins and bands with text boxes into a ReportTemplate,
 * and collects the data names its texts refer to. Small helpers check one value each and throw
 * Invalid at the first problem. fromJson catches that and hands back an empty template with the
 * reason, while load, which reads a file, turns the same failure into a std::runtime_error.
 */
#include "ReportTemplate.h"

#include "ReportExpression.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mv::report {

namespace {

// Used only between the helpers and fromJson. It is not a std::exception, so a helper called from
// elsewhere would need its own handler.
struct Invalid {
    QString reason;
};

// The fallback applies only to a missing key. A value that is present but negative or of another
// type, such as the string "5" or null, is an error.
double number(const QJsonObject &o, const QString &key, double fallback, bool required = false)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) {
        if (required)
            throw Invalid{u"缺少 %1"_s.arg(key)};
        return fallback;
    }
    if (!v.isDouble() || v.toDouble() < 0)
        throw Invalid{u"%1 不是非负数"_s.arg(key)};
    return v.toDouble();
}

BandKind bandKind(const QString &name)
{
    static const QList<std::pair<QString, BandKind>> kinds{
        {u"reportTitle"_s, BandKind::ReportTitle}, {u"pageHeader"_s, BandKind::PageHeader},
        {u"masterData"_s, BandKind::MasterData},   {u"footer"_s, BandKind::Footer},
        {u"pageFooter"_s, BandKind::PageFooter}};
    for (const auto &[n, k] : kinds)
        if (n == name)
            return k;
    throw Invalid{u"未知的区域：%1"_s.arg(name)};
}

int frameOf(const QString &text)
{
    // The whole words are tested first because the loop below would reject their letters.
    // Otherwise the letters add up in any order, so "lt" gives FrameLeft | FrameTop, and a
    // repeated letter changes nothing.
    if (text.isEmpty() || text == u"none")
        return FrameNone;
    if (text == u"all")
        return FrameAll;
    int frames = FrameNone;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 'l': frames |= FrameLeft; break;
        case 't': frames |= FrameTop; break;
        case 'r': frames |= FrameRight; break;
        case 'b': frames |= FrameBottom; break;
        default: throw Invalid{u"未知的边框：%1"_s.arg(text)};
        }
    }
    return frames;
}

int alignOf(const QString &text)
{
    if (text.isEmpty() || text == u"left")
        return Qt::AlignLeft;
    if (text == u"center")
        return Qt::AlignHCenter;
    if (text == u"right")
        return Qt::AlignRight;
    throw Invalid{u"未知的对齐：%1"_s.arg(text)};
}

TextBox boxOf(const QJsonObject &o)
{
    TextBox b;
    b.left = number(o, u"left"_s, 0, true);
    b.top = number(o, u"top"_s, 0);
    b.width = number(o, u"width"_s, 0, true);
    b.height = number(o, u"height"_s, 0, true);
    b.text = o.value(u"text"_s).toString();
    b.fontFamily = o.value(u"font"_s).toString(b.fontFamily);
    b.pointSize = number(o, u"size"_s, b.pointSize);
    // number() lets zero pass, which is no usable font size, hence the extra check.
    if (b.pointSize <= 0)
        throw Invalid{u"字号必须大于零"_s};
    b.bold = o.value(u"bold"_s).toBool(false);
    b.hAlign = alignOf(o.value(u"align"_s).toString());
    b.frames = frameOf(o.value(u"frame"_s).toString());
    b.format = o.value(u"format"_s).toString();
    return b;
}

} // namespace

// The pointer leads into bands and becomes invalid when the list changes.
const Band *ReportTemplate::band(BandKind kind) const
{
    for (const Band &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

QStringList ReportTemplate::referencedNames() const
{
    QStringList names;
    for (const Band &band : bands) {
        for (const TextBox &box : band.boxes) {
            for (const TextPart &p : parseBoxText(box.text)) {
                // Names are kept once, in order of appearance and in their first spelling: [Name],
                // [NAME] and [Sum(Qty)] give Name and Qty.
                if ((p.kind == TextPart::Kind::Name || p.kind == TextPart::Kind::Sum)
                    && !names.contains(p.text, Qt::CaseInsensitive))
                    names.append(p.text);
            }
        }
    }
    return names;
}

ReportTemplate ReportTemplate::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    try {
        if (doc.isNull())
            throw Invalid{parseError.errorString()};
        if (!doc.isObject())
            throw Invalid{u"不是报表模板"_s};
        const QJsonObject root = doc.object();
        ReportTemplate t;
        const QJsonObject page = root.value(u"page"_s).toObject();
        t.pageSize = QSizeF(number(page, u"width"_s, 210), number(page, u"height"_s, 297));
        const QJsonArray m = page.value(u"margins"_s).toArray();
        // Missing or empty margins keep the template's defaults. The four values are left, top,
        // right and bottom, and one that is not a number counts as 0.
        if (!m.isEmpty()) {
            if (m.size() != 4)
                throw Invalid{u"页边距须有四个值"_s};
            t.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        }
        // Some printable area has to remain: on 210 mm of width, side margins of 100 and 110 are
        // already refused. The default margins are checked against a small paper as well.
        if (t.pageSize.width() <= t.margins.left() + t.margins.right()
            || t.pageSize.height() <= t.margins.top() + t.margins.bottom())
            throw Invalid{u"页边距大于纸张"_s};
        const QJsonArray bands = root.value(u"bands"_s).toArray();
        for (const QJsonValue &bv : bands) {
            const QJsonObject bo = bv.toObject();
            Band band;
            band.kind = bandKind(bo.value(u"kind"_s).toString());
            // At most one band of each kind is accepted, so band() has a single possible answer.
            if (t.band(band.kind))
                throw Invalid{u"区域重复：%1"_s.arg(bo.value(u"kind"_s).toString())};
            band.height = number(bo, u"height"_s, 0, true);
            for (const QJsonValue &xv : bo.value(u"boxes"_s).toArray())
                band.boxes.append(boxOf(xv.toObject()));
            t.bands.append(band);
        }
        if (t.bands.isEmpty())
            throw Invalid{u"模板没有区域"_s};
        return t;
    } catch (const Invalid &e) {
        if (error)
            *error = e.reason;
        return {};
    }
}

ReportTemplate ReportTemplate::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString(u"无法读取报表模板 "_s + path + u"："_s + file.errorString()).toStdString());
    QString error;
    ReportTemplate t = fromJson(file.readAll(), &error);
    // An empty template is the sign of failure, since fromJson refuses a description without
    // bands.
    if (t.isEmpty())
        throw std::runtime_error(QString(u"报表模板 "_s + path + u" 有误："_s + error).toStdString());
    return t;
}

} // namespace mv::report

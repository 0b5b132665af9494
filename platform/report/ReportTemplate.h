#pragma once

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace mv::report {

// Sides of a text box that carry a frame line.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8,
                 FrameAll = 15 };

// A text box of a band, placed in millimetres from the left margin and the top of its band.
// Its text holds expressions in square brackets ("[DanName]单", "[Sum(ProductAmount)]").
struct TextBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString text;
    QString fontFamily = QStringLiteral("宋体");
    double pointSize = 11;
    bool bold = false;
    int hAlign = 0;     // Qt::AlignLeft / AlignHCenter / AlignRight
    int frames = FrameNone;
    QString format;     // numbers: "0.00" and the like; dates: a Qt date format
};

enum class BandKind { ReportTitle, PageHeader, MasterData, Footer, PageFooter };

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 0;
    QList<TextBox> boxes;
};

// A report template: the page (millimetres) and its bands. Held as JSON in the resources:
// {"page": {"width": 210, "height": 297, "margins": [l, t, r, b]},
//  "bands": [{"kind": "reportTitle|pageHeader|masterData|footer|pageFooter", "height": 13.2,
//             "boxes": [{"left", "top", "width", "height", "text", "font", "size", "bold",
//                        "align": "left|center|right", "frame": "all|none|ltrb", "format"}]}]}
struct ReportTemplate {
    QSizeF pageSize{210, 297};
    QMarginsF margins{10, 10, 10, 10};
    QList<Band> bands;

    const Band *band(BandKind kind) const;
    bool isEmpty() const { return bands.isEmpty(); }
    // Field and variable names used in the boxes' expressions (without the built-in values).
    QStringList referencedNames() const;

    // Parses a template; on failure an empty template and the reason in *error.
    static ReportTemplate fromJson(const QByteArray &json, QString *error = nullptr);
    // Reads a template from a file or a resource (":/reports/..."); throws std::runtime_error.
    static ReportTemplate load(const QString &path);
};

} // namespace mv::report

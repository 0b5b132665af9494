/*
 * Builds the about box and fills it with the program's title and icon and with the name and
 * version of the running system. ShowAboutBox creates the dialog and runs it modally; the
 * constructor places the widgets and then calls FormCreate, which sets the title, icon and name
 * and lets ShowOsVersion complete the system label. Two labels start as a fixed prefix to which
 * text is appended, so FormCreate must run once, after the widgets exist. A standard exception
 * while the texts are gathered leads to a message, and the box keeps what was set before it.
 */
#include "About_Frm.h"

#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QSysInfo>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QPixmap panelPicture(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(38, 84, 150));
    g.setColorAt(1, QColor(150, 190, 230));
    p.fillRect(pm.rect(), g);
    return pm;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

} // namespace

Tfrm_about::Tfrm_about(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frm_about"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(492, 268);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setGeometry(8, 8, 154, 254);
    Image1 = makeLabel(Panel2, u"Image1"_s, {}, QRect(2, 2, 150, 250));
    Image1->setPixmap(panelPicture(QSize(150, 250)));
    // A child of Image1, so it is drawn over the picture and its coordinates count from the
    // picture's corner.
    RzLabVer = makeLabel(Image1, u"RzLabVer"_s, u"V1.0"_s, QRect(0, 200, 150, 30));
    RzLabVer->setAlignment(Qt::AlignCenter);
    RzLabVer->setStyleSheet(u"color: white; font-weight: bold;"_s);

    ProgramIcon = makeLabel(this, u"ProgramIcon"_s, {}, QRect(180, 24, 32, 32));
    ProductName = makeLabel(this, u"ProductName"_s, u"软件名称："_s, QRect(224, 30, 260, 22));
    // Two lines, name and version, never wrapped: the whole width right of the picture.
    lblOs = makeLabel(this, u"lblOs"_s, u"操作系统："_s, QRect(170, 80, 314, 120));
    lblOs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblOs->setWordWrap(false);

    BitBtn1 = new QPushButton(u"确定[&O]"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(390, 226, 90, 30);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    if (parent) {
        const QRect owner = parent->window()->frameGeometry();
        // For 492 by 268 rect().center() is (245, 133), so an owner centred on (960, 540) puts the
        // box at (715, 407).
        move(owner.center() - rect().center());
    }
    FormCreate();
}

void Tfrm_about::FormCreate()
{
    try {
        const QString title = QGuiApplication::applicationDisplayName();
        setWindowTitle(u"关于 "_s + title);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_ComputerIcon);
        ProgramIcon->setPixmap(icon.pixmap(32, 32));
        ProductName->setText(ProductName->text() + title);
        // Last in the block because it throws on an unreadable kernel version; title, icon and
        // name are in place by then.
        ShowOsVersion();
    } catch (const std::exception &) {
        mv::MessageRequest r;
        r.text = u"某些信息不能取得"_s;
        r.caption = u"提示"_s;
        r.buttons = QMessageBox::Ok;
        mv::MessageService::show(r, this);
    }
}

QString Tfrm_about::DistributionText()
{
    // The short form (name and version, as "debian 12"): the full name of some systems does
    // not fit the line.
    const QString type = QSysInfo::productType();
    const QString version = QSysInfo::productVersion();
    // "debian" with an "unknown" version gives just "debian", without a trailing blank.
    if (version.isEmpty() || version == u"unknown")
        return type;
    return type + u' ' + version;
}

// "Linux", 6, 1, 55 and "debian 12" give "Linux" and below it "6.1 (Build 55: debian 12)". With an
// empty service pack the second line ends in "(Build 55)", and without hasBuild it is "6.1" alone.
QString Tfrm_about::OsVersionText(const QString &name, int major, int minor, int build, const QString &servicePack,
                                  bool hasBuild)
{
    // The ten blanks indent the version under the name.
    QString text = name + u'\n' + u"          "_s + QString::number(major) + u'.' + QString::number(minor);
    if (!hasBuild)
        return text;
    if (servicePack.isEmpty())
        return text + u" (Build "_s + QString::number(build) + u')';
    return text + u" (Build "_s + QString::number(build) + u": "_s + servicePack + u')';
}

void Tfrm_about::ShowOsVersion()
{
    // The kernel stands for the system kind, its release for the version and build, and the
    // distribution with its version for the service-pack text.
    static const QRegularExpression release(u"^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"_s);
    const QString kernelVersion = KernelVersionOverride.isEmpty() ? QSysInfo::kernelVersion() : KernelVersionOverride;
    // "6.1.55-generic" is captured as 6, 1 and 55. The third number is optional, so "6.8" matches
    // too and yields build 0.
    const QRegularExpressionMatch m = release.match(kernelVersion);
    if (!m.hasMatch())
        throw std::runtime_error("kernel version unknown");
    const int major = m.captured(1).toInt();
    const int minor = m.captured(2).toInt();
    const QString kernel = QSysInfo::kernelType();
    QString text;
    if (kernel == u"linux") {
        const int build = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        text = OsVersionText(u"Linux"_s, major, minor, build, DistributionText(), true);
    } else {
        // Other kernels show their own type name and two numbers: "darwin" with 23.4.0 gives
        // "23.4".
        text = OsVersionText(kernel, major, minor, 0, {}, false);
    }
    lblOs->setText(lblOs->text() + text);
}

void ShowAboutBox(QWidget *owner)
{
    // WA_DeleteOnClose can destroy the box during exec; the QPointer then turns null, where a
    // plain pointer would be deleted twice.
    QPointer<Tfrm_about> box = new Tfrm_about(owner);
    mv::DialogRunner::exec(box);
    delete box.data(); // null when the box freed itself on closing
}

/*
 * Builds and runs the message boxes, and lets one replaceable handler answer them. show() consults
 * the handler kept in a single static; a MessageRecorder installs its own there and puts the
 * previous one back when it ends, so nested recorders must end in reverse order of creation. In a
 * widget application the box runs even with a handler set.
 */
#include "Messages.h"

#include "DialogRunner.h"

#include <QApplication>
#include <QPushButton>

namespace mv {

namespace {
MessageService::Handler &handler()
{
    static MessageService::Handler h;
    return h;
}
} // namespace

QMessageBox::StandardButton MessageService::show(const MessageRequest &r, QWidget *parent)
{
    // Without widgets (the suites of the data layer) there is no box to show.
    if (handler() && !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return handler()(r);
    QMessageBox box(r.icon, r.caption, r.text, r.buttons, parent ? parent : QApplication::activeWindow());
    if (r.defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(r.defaultButton);
        box.setEscapeButton(r.defaultButton == QMessageBox::Ok ? QMessageBox::Ok : r.defaultButton);
    }
    // button() gives null for a button the box lacks, hence the test before each new label.
    if (r.buttons.testFlag(QMessageBox::Yes))
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    if (r.buttons.testFlag(QMessageBox::No))
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    if (r.buttons.testFlag(QMessageBox::Ok))
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (r.buttons.testFlag(QMessageBox::Cancel))
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    if (handler()) {
        // The handler's answer is clicked inside the box's own loop, as the user would.
        const QMessageBox::StandardButton answer = handler()(r);
        DialogRunner::answerInsideLoop(&box, [&box, answer](QDialog *) {
            // An answer that has no button on this box cannot be clicked, so done() ends the loop
            // with it as the result.
            if (QAbstractButton *button = box.button(answer))
                button->click();
            else
                box.done(answer);
        });
    }
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

MessageService::Handler MessageService::setHandler(Handler h)
{
    Handler old = handler();
    handler() = std::move(h);
    return old;
}

MessageRecorder::MessageRecorder()
{
    // The handler holds a pointer to this recorder, which must therefore stay at its address until
    // the destructor has replaced the handler.
    previous_ = MessageService::setHandler([this](const MessageRequest &r) {
        boxes_.append(r);
        // With Yes and No queued, a third box gets its default button.
        if (!script_.isEmpty())
            return script_.takeFirst();
        if (r.defaultButton != QMessageBox::NoButton)
            return r.defaultButton;
        return QMessageBox::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    MessageService::setHandler(previous_);
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const MessageRequest &r : boxes_)
        out << r.text;
    return out;
}

} // namespace mv

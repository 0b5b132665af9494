#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace mv {

// The caption of the program's message boxes.
inline const QString ProgramCaption = QStringLiteral("Marvesta");

// One message box as the program asks for it.
struct MessageRequest {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Every message box of the program goes through here, so that tests can record and answer them.
class MessageService {
public:
    using Handler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
    static QMessageBox::StandardButton show(const MessageRequest &request, QWidget *parent = nullptr);
    // Answers the boxes (tests): each box is still shown and run, and the handler's answer is
    // clicked inside it; an empty handler leaves the boxes to the user. Returns the previous one.
    static Handler setHandler(Handler handler);
};

// Test recorder: captures each box and answers it from a script (in order), or with the box's
// default button when the script is exhausted, by clicking the answer in the running box.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    // Queues the answer to the next box.
    void answer(QMessageBox::StandardButton button) { script_.append(button); }
    void clear() { boxes_.clear(); script_.clear(); }

    const QList<MessageRequest> &boxes() const { return boxes_; }
    int count() const { return int(boxes_.size()); }
    bool isEmpty() const { return boxes_.isEmpty(); }
    MessageRequest last() const { return boxes_.isEmpty() ? MessageRequest() : boxes_.last(); }
    QString lastText() const { return last().text; }
    QStringList texts() const;

private:
    QList<MessageRequest> boxes_;
    QList<QMessageBox::StandardButton> script_;
    MessageService::Handler previous_;
};

} // namespace mv

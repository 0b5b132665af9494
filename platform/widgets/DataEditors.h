#pragma once

#include "platform/db/DataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace mv {

// The link between one editor and one field of a dataset: shows the field of the current record,
// and writes what the user changes into it (the dataset goes into edit state at the first change).
// Changes made by code to the widget (setText and the like) are not written back.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget *editor);
    void bind(DataSet *dataSet, const QString &field);
    DataSet *dataSet() const { return ds_; }
    QString field() const { return field_; }
    bool isBound() const { return ds_ && !field_.isEmpty(); }
    // Value of the field on the current record (null when unbound, inactive or empty).
    QVariant fieldValue() const;
    // Called by the editor when the user changed its content.
    void userChanged(const QVariant &value);
    // Re-reads the field into the editor.
    void refresh();
    // True while refresh() puts the field into the widget (editors ignore their change signals).
    bool isRefreshing() const { return refreshing_; }

    std::function<void(const QVariant &)> show; // puts a value into the widget

private:
    QPointer<DataSet> ds_;
    QString field_;
    bool writing_ = false;
    bool refreshing_ = false;
    QList<QMetaObject::Connection> conns_;
};

// Data-aware one-line text editor (TcxDBTextEdit); the maximum length follows the field's size.
// A password box is the same with setEchoMode(QLineEdit::Password).
class DBTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBTextEdit(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    FieldLink *link() const { return link_; }

private:
    FieldLink *link_;
};

// Data-aware multi-line text (TcxDBMemo).
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    FieldLink *link() const { return link_; }
    QString text() const { return toPlainText(); }
    // Characters the user may type (0: no limit).
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }

protected:
    // The user's edits arrive through these; setPlainText() by code does not.
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    FieldLink *link_;
    int userDepth_ = 0;
    int maxLength_ = 0;
    int room() const; // characters the user may still add in place of the selection
};

// Data-aware combo box over fixed items (TcxDBComboBox): the field holds the chosen or typed text.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    FieldLink *link() const { return link_; }

private:
    FieldLink *link_;
    QObject *watcher_; // follows the typing of an editable box
};

// Lookup combo box (TcxDBLookupComboBox / TcxLookupComboBox): a list dataset gives the key
// column and the shown column; when bound, the field holds the key of the chosen row.
// Unbound it works as a plain lookup box (keyValue()). With setEditable(true) the user may
// type a text that is in no row (text() is then what was typed, keyValue() null).
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    // The rows of `list` (reloaded whenever the list dataset is opened or refreshed).
    void setLookup(DataSet *list, const QString &keyField, const QString &listField);
    DataSet *listDataSet() const { return list_; }
    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);
    // Chooses the row whose shown text is `text`; false when none.
    bool selectText(const QString &text);
    void reloadList();
    FieldLink *link() const { return link_; }

Q_SIGNALS:
    void keyChanged(const QVariant &key); // the user or code changed the chosen row

private:
    void noteKey();
    FieldLink *link_;
    QPointer<DataSet> list_;
    QString keyField_;
    QString listField_;
    bool loading_ = false;
    QObject *watcher_; // follows the typing of an editable box
    QVariant lastKey_;
    QList<QMetaObject::Connection> listConns_;
};

// Data-aware check box (TcxDBCheckBox) over a Boolean field; null shows unchecked.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    FieldLink *link() const { return link_; }

private:
    FieldLink *link_;
};

// Date editor that can be empty (TDBDateTimeEditEh): empty shows a blank and writes null; the
// Delete key (or clear()) empties it. Works bound or unbound (dateValue()).
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    bool isEmpty() const;
    QVariant dateValue() const;          // QDate or null
    void setDateValue(const QVariant &v); // QDate/QDateTime or null
    void clear() override;
    FieldLink *link() const { return link_; }

protected:
    // The user's edits arrive through these; setDate() by code does not.
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void stepBy(int steps) override;

private:
    FieldLink *link_;
    int userDepth_ = 0;
};

// The editor that owns a focus widget: line edits inside combo and spin boxes count as the box;
// null when the focus widget is no editor.
QWidget *editorOfFocus(QWidget *w);

// Colours the focused editor (line edits, combo boxes, memos, date edits, spin boxes) of a window
// with `focusColor` and gives it back the window colour when it loses the focus; with `only`
// given, just those editors. The colouring lasts as long as the object returned (a child of the window).
QObject *installFocusColouring(QWidget *window, const QColor &focusColor = QColor(255, 255, 0),
                           const QList<QWidget *> &only = {});

} // namespace mv

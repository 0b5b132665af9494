#pragma once

#include "platform/db/DataSet.h"
#include "TypedInput.h"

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
    // The same for another field of the dataset that the editor fills along with its own.
    void userChangedAlso(const QString &field, const QVariant &value);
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
// A password box is the same with setEchoMode(QLineEdit::Password). Over a number field it takes
// only what can become a number (full-width digits and signs as ASCII; other keys are refused with
// a beep and a tooltip) and refuses, with a message, digits beyond what the column or the database
// keeps; a lone sign or point is refused when the editor is left, and the field keeps its value.
class DBTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBTextEdit(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    FieldLink *link() const { return link_; }
    // True while a number field shows a lone sign or point.
    bool isHalfTyped() const;
    // Refuses a lone sign or point with a message, the editor showing the field again; false
    // when refused.
    bool finishTyping();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void typed(const QString &text);
    FieldKind numberKind() const; // String when the field is no number
    FieldLink *link_;
    QString accepted_; // the last text the field took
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
// type a text that is in no row (text() is then what was typed, keyValue() null): the field
// then holds no key, and the name field (when set) no name. A typed text names a row exactly, or
// else trimmed and with full-width digits and letters folded (the names stay as stored).
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    void bind(DataSet *dataSet, const QString &field);
    // The rows of `list` (reloaded whenever the list dataset is opened or refreshed).
    void setLookup(DataSet *list, const QString &keyField, const QString &listField);
    // A field of the bound dataset that keeps the shown name of the chosen row beside its key:
    // written with the key whenever the user changes the box, null when the text names no row.
    void setNameField(const QString &field) { nameField_ = field; }
    QString nameField() const { return nameField_; }
    DataSet *listDataSet() const { return list_; }
    QVariant keyValue() const;
    // The name of the row the box names as its list holds it (" 一号库 " names 一号库), or the
    // text as it stands when it names none.
    QString keyName() const;
    void setKeyValue(const QVariant &key);
    // Chooses the row whose shown text is `text`; false when none.
    bool selectText(const QString &text);
    void reloadList();
    FieldLink *link() const { return link_; }

Q_SIGNALS:
    void keyChanged(const QVariant &key); // the user or code changed the chosen row

private:
    // The row the box names: the chosen one, or for a typed text the row of that name, else the
    // one whose name it is when trimmed and full-width folded (-1 none).
    int matchedIndex() const;
    void noteKey();
    void userPicked(const QVariant &key);
    FieldLink *link_;
    QPointer<DataSet> list_;
    QString keyField_;
    QString listField_;
    QString nameField_;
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
// A date is typed whole, as digits (20270105) or with separators (2027-01-05, 2027/1/5,
// 2027年1月5日; full-width digits as ASCII): the editor shows it as typed and takes it as soon as it
// is a whole date. Leaving the editor, Enter or finishTyping() settle what was typed: a text that
// is no date is then refused with a message quoting it, and the editor goes back to the date it
// had; one typed whole that cannot be (2027-02-30) is refused at once. A key that no date holds
// is refused with a beep and a tooltip.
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
    // True while the user types a date that is not settled yet.
    bool isTyping() const { return typing_; }
    // Settles what was typed: a whole date stays, an empty text empties the editor, anything else
    // is refused with a message (the editor shows its date again). False when refused.
    bool finishTyping();
    // How a typed text reads: no date (empty), a date, the start of one, or none that can be.
    enum class Typed { Empty, Date, Partial, Impossible };
    static Typed readTyped(const QString &text, QDate *date = nullptr);

protected:
    // The user's edits arrive through these; setDate() by code does not.
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void stepBy(int steps) override;

private:
    void type(const QString &text); // the typed text so far
    void typeChars(const QString &chars); // keys given to the editor
    void showTyped(const QString &text);
    void takeDate(const QVariant &date);
    bool refuseTyped(const QString &text);
    FieldLink *link_;
    int userDepth_ = 0;
    bool typing_ = false;
    bool taking_ = false;
    QVariant typedFrom_; // the date before typing began
    QString typed_;      // what was typed so far (the editor may show its date meanwhile)
};

// Settles the date typed into any date editor of `window` (see DBDateEdit::finishTyping); false
// when one was refused. Checks before a save call it, as a button that takes no focus leaves the
// editor unsettled.
bool finishDateTyping(QWidget *window);
// The same for the dates and for the numbers half typed (a lone sign or point) of `window`; false
// when one was refused (a refused number takes the focus).
bool finishTyping(QWidget *window);

// The editor that owns a focus widget: line edits inside combo and spin boxes count as the box;
// null when the focus widget is no editor.
QWidget *editorOfFocus(QWidget *w);

// Colours the focused editor (line edits, combo boxes, memos, date edits, spin boxes) of a window
// with `focusColor` and gives it back the window colour when it loses the focus; with `only`
// given, just those editors. The colouring lasts as long as the object returned (a child of the window).
QObject *installFocusColouring(QWidget *window, const QColor &focusColor = QColor(255, 255, 0),
                           const QList<QWidget *> &only = {});

} // namespace mv

/*
 * Binds Qt input widgets to one field of a DataSet's current row. Every such editor has a
 * FieldLink: values reach the widget through the link's `show` callback and go back through
 * userChanged(), and two flags in the link keep one direction from setting off the other. Where a
 * Qt signal also fires for changes made by code, the editors count their running input handlers to
 * tell the user's changes apart. Number and date editors can show unfinished text that the field
 * does not hold, so finishTyping() on the window has to succeed before its fields are relied on.
 * The last part tints the focused editor and works without any data set.
 */
#include "DataEditors.h"

#include "ErrorReport.h"
#include "TypedInput.h"
#include "Messages.h"
#include "platform/db/DbError.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <limits>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Two nulls are the same key and a null never equals a value. Other keys compare as text, so the
// number 5 from one data set matches the string "5" from another, while "05" does not.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return a.toString() == b.toString();
}

// Counts the user's input on an editor, so that its change signals can tell user from code.
struct UserInput {
    // A count rather than a flag, because handlers nest: Ctrl+V in a memo enters keyPressEvent()
    // and, inside it, insertFromMimeData(). Leaving the inner one drops the count from 2 to 1, so
    // the outer one still counts as user input.
    explicit UserInput(int &depth) : d(depth) { ++d; }
    ~UserInput() { --d; }
    int &d;
};

// Follows the typing in a combo box's line edit, which exists only once the box is editable
// (and is made again when it is set editable anew).
class LineEditWatcher : public QObject {
public:
    // The watcher is a child of the box, so it lives exactly as long as the box it filters and
    // `box_` cannot dangle.
    LineEditWatcher(QComboBox *box, std::function<void(const QString &)> typed)
        : QObject(box), box_(box), typed_(std::move(typed))
    {
        box->installEventFilter(this);
        attach();
    }
    void attach()
    {
        // May be called any number of times: a line edit already connected is skipped, since a
        // second connection would report each keystroke twice. `attached_` turns null when its
        // line edit is deleted, so a successor is connected even if it gets the same address.
        QLineEdit *le = box_->lineEdit();
        if (!le || le == attached_)
            return;
        attached_ = le;
        // textEdited comes from the user's typing and not from setText(), so this path needs no
        // input count.
        connect(le, &QLineEdit::textEdited, this, [this](const QString &t) { typed_(t); });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // ChildAdded can arrive while the child is still being built, before lineEdit() returns
        // it; the attempt is therefore queued until control is back in the event loop.
        if (o == box_ && e->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, [this] { attach(); }, Qt::QueuedConnection);
        else if (o == box_ && (e->type() == QEvent::ChildPolished || e->type() == QEvent::Show))
            attach();
        // The filter only observes; the box still gets its events.
        return false;
    }

private:
    QComboBox *box_;
    QPointer<QLineEdit> attached_;
    std::function<void(const QString &)> typed_;
};

} // namespace

// ---------------------------------------------------------------- FieldLink

FieldLink::FieldLink(QWidget *editor) : QObject(editor) {}

// Can be called again to move the editor to another field: the old connections go first, or the
// former data set would keep refreshing it. The closing refresh also runs for a null data set, so
// the previous record's value does not stay on screen.
void FieldLink::bind(DataSet *dataSet, const QString &field)
{
    for (const QMetaObject::Connection &c : std::as_const(conns_))
        disconnect(c);
    conns_.clear();
    ds_ = dataSet;
    field_ = field;
    if (ds_) {
        conns_ << connect(ds_, &DataSet::afterScroll, this, &FieldLink::refresh);
        conns_ << connect(ds_, &DataSet::rowsReset, this, &FieldLink::refresh);
        // The echo of the link's own write is skipped. Showing it would rewrite the editor's text
        // while the user is still typing in it.
        conns_ << connect(ds_, &DataSet::fieldChanged, this, [this](const QString &f) {
            if (!writing_ && f.compare(field_, Qt::CaseInsensitive) == 0)
                refresh();
        });
        conns_ << connect(ds_, &DataSet::stateChanged, this, [this](DataSet::State s) {
            // A cancel puts the old values back; a post may have normalised them.
            if (s == DataSet::State::Browse || s == DataSet::State::Inactive)
                refresh();
        });
    }
    refresh();
}

// Gives an invalid variant when there is nothing to read: no binding, a closed data set, no
// current row or an unknown field. The `show` callbacks have to treat that as empty. Each test
// guards the ones after it.
QVariant FieldLink::fieldValue() const
{
    if (!isBound() || !ds_->isActive() || ds_->recNo() < 0 || !ds_->hasField(field_))
        return {};
    return ds_->value(field_);
}

void FieldLink::userChanged(const QVariant &value)
{
    userChangedAlso(field_, value);
}

// Writes any field of the bound data set under the link's guards. While refreshing_ is set, the
// widget's change signals stem from `show`, and passing them on would write the loaded value
// straight back. Calls arriving during a write are dropped too.
void FieldLink::userChangedAlso(const QString &field, const QVariant &value)
{
    if (!isBound() || writing_ || refreshing_)
        return;
    if (!ds_->isActive() || !ds_->hasField(field))
        return;
    writing_ = true;
    // A refusal by the data set arrives as an exception. It is reported here and the editor
    // returns to the field's value, so callers see no exception and get no result. writing_ is
    // cleared before the report, so that input arriving meanwhile is not dropped.
    try {
        ds_->setValue(field, value);
        writing_ = false;
    } catch (const std::exception &e) {
        writing_ = false;
        ErrorReport::saveFailed(e);
        refresh();
    }
}

// The former flag is restored instead of cleared, on an exception too: a refresh nested in another
// must not end the outer one's protection.
void FieldLink::refresh()
{
    if (!show)
        return;
    const bool was = refreshing_;
    refreshing_ = true;
    try {
        show(fieldValue());
    } catch (...) {
        refreshing_ = was;
        throw;
    }
    refreshing_ = was;
}

// ---------------------------------------------------------------- DBTextEdit

DBTextEdit::DBTextEdit(QWidget *parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    // The length limit and the number input follow the field's definition at each refresh, and
    // they are set before the text so that the text is judged by the new limits. A size of 20
    // allows 20 characters; a size of 0 gives 32767, QLineEdit's own default.
    link_->show = [this](const QVariant &v) {
        DataSet *ds = link_->dataSet();
        QString text;
        if (ds && ds->isActive() && ds->hasField(link_->field())) {
            const FieldDef &def = ds->field(link_->field());
            setMaxLength(def.size > 0 ? def.size : 32767);
            setNumberInput(this, def.kind);
            text = def.kind == FieldKind::String ? v.toString() : DataSet::displayText(def, v);
        } else {
            text = v.toString();
        }
        // setText() moves the cursor to the end and drops the undo history, so an unchanged text
        // is left alone.
        if (text != QLineEdit::text())
            setText(text);
        // typed() returns to this text when it refuses an entry, so it has to follow each value
        // shown.
        accepted_ = text;
    };
    connect(this, &QLineEdit::textEdited, this, &DBTextEdit::typed);
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (numberKind() != FieldKind::String)
            refuseKey(this, numberKeyHint());
        else if (text().size() >= maxLength())
            refuseKey(this, lengthHint(maxLength()));
        else
            refuseKey(this, u"这里不能输入这个字符。"_s);
    });
}

void DBTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Full-width digits and signs reach the editor's validator (its own one too) in ASCII.
    const QString folded = foldFullWidth(event->text());
    if (numberKind() == FieldKind::String || folded == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent ascii(event->type(), event->key(), event->modifiers(), folded, event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&ascii);
    // The caller looks at the original event to decide whether the key travels on to the parent,
    // so the copy's answer is carried over.
    event->setAccepted(ascii.isAccepted());
}

void DBTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString folded = foldFullWidth(event->commitString());
    if (numberKind() == FieldKind::String || folded == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composing text and its attributes pass unchanged; only the committed part is folded, and
    // it replaces the same range.
    QInputMethodEvent ascii(event->preeditString(), event->attributes());
    ascii.setCommitString(folded, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&ascii);
    event->setAccepted(ascii.isAccepted());
}

void DBTextEdit::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// FieldKind::String doubles as the answer "no number rules apply", which also covers an unbound
// editor, a closed data set and an unknown field. Callers may therefore use the field's definition
// whenever the result is something else.
FieldKind DBTextEdit::numberKind() const
{
    const DataSet *ds = link_->dataSet();
    if (!link_->isBound() || !ds->isActive() || !ds->hasField(link_->field()))
        return FieldKind::String;
    const FieldKind kind = ds->field(link_->field()).kind;
    return isNumberKind(kind) ? kind : FieldKind::String;
}

// Runs after each edit by the user and ends in one of three ways: an unfinished number is kept on
// screen only, an acceptable text goes to the field, and a refused one is taken back with a
// warning. The field thus follows the typing key by key, not on leaving the editor.
void DBTextEdit::typed(const QString &text)
{
    const FieldKind kind = numberKind();
    if (kind != FieldKind::String && !text.isEmpty() && holdsNoNumber(text)) {
        // The start of a number: the field keeps what it had until the number is whole, and a
        // lone sign or point left so is refused when the editor is left.
        accepted_ = text;
        return;
    }
    const QString refusal = kind == FieldKind::String ? QString()
                                                      : numberEntryError(text, *link_->dataSet(), link_->dataSet()->field(link_->field()));
    if (refusal.isEmpty()) {
        accepted_ = text;
        link_->userChanged(text);
        return;
    }
    // Digits the column cannot keep: the editor goes back to what the field took.
    const int at = std::max(0, int(cursorPosition()) - int(text.size() - accepted_.size()));
    // Example: "12.34" was accepted and a 5 typed at its end is refused. The text is 6 long with
    // the cursor at 6; it grew by 1, so the cursor returns to 5. setText() sends no textEdited, so
    // this does not run typed() again.
    setText(accepted_);
    setCursorPosition(std::min(at, int(accepted_.size())));
    warnEntry(refusal, this);
}

bool DBTextEdit::isHalfTyped() const
{
    return numberKind() != FieldKind::String && !text().isEmpty() && holdsNoNumber(text());
}

// True means there was nothing to settle. False means the old value is back and the user has been
// warned, so the caller should stop what it was about to do.
bool DBTextEdit::finishTyping()
{
    if (!isHalfTyped())
        return true;
    // Read before the refresh, which overwrites the editor; the warning quotes what the user
    // typed.
    const QString typed = text().trimmed();
    // Back to what the field holds, as the grid leaves a cell it refused.
    link_->refresh();
    accepted_ = QLineEdit::text();
    warnEntry(u"“%1”不是有效的数值。"_s.arg(typed), this);
    return false;
}

// How an unfinished number is settled depends on why the focus goes. The delayed call looks at the
// text again when it runs, so input settled in the meantime is not refused twice, and it is
// dropped if the editor is deleted first.
void DBTextEdit::focusOutEvent(QFocusEvent *event)
{
    if (isHalfTyped()) {
        const Qt::FocusReason why = event->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason || window()->isHidden()) {
            // No answer of the user's (a message box, a closing window): back without a word.
            link_->refresh();
            accepted_ = QLineEdit::text();
        } else if (why == Qt::MouseFocusReason) {
            // A click on a button: its own checks settle the number first; elsewhere, right after.
            QTimer::singleShot(0, this, [this] { finishTyping(); });
        } else {
            finishTyping();
        }
    }
    QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), link_(new FieldLink(this))
{
    // setPlainText() resets the cursor and the undo history, so it is called only for a text that
    // differs.
    link_->show = [this](const QVariant &v) {
        const QString t = v.toString();
        if (t != toPlainText())
            setPlainText(t);
    };
    // textChanged also fires when `show` loads a value; the input count lets through only what an
    // input handler of this class caused.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (userDepth_ > 0)
            link_->userChanged(toPlainText());
    });
}

void DBMemo::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// Characters that may still be inserted. Selected text counts as free, since the insertion
// replaces it: with a limit of 10, 10 characters present and 3 of them selected, the room is 3.
// The result is negative when a longer text was loaded, so callers clamp it.
int DBMemo::room() const
{
    const QTextCursor c = textCursor();
    const int selected = int(c.selectionEnd() - c.selectionStart());
    return maxLength_ - (int(toPlainText().size()) - selected);
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    // Return and Enter are named because their event text is a control character, not a printable
    // one, yet they insert a line break. Backspace, Delete and the arrows do not count as
    // inserting and keep working in a full memo.
    const bool inserts = (!t.isEmpty() && t.at(0).isPrint()) || event->key() == Qt::Key_Return
                         || event->key() == Qt::Key_Enter;
    // Ctrl combinations are left to the base class as commands; a paste among them is limited in
    // insertFromMimeData(). At least one free character is asked for, even when the key event
    // carries no text.
    if (maxLength_ > 0 && inserts && !(event->modifiers() & Qt::ControlModifier)
        && room() < std::max<int>(1, int(t.size()))) {
        refuseKey(this, lengthHint(maxLength_));
        event->accept();
        return;
    }
    UserInput u(userDepth_);
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::inputMethodEvent(QInputMethodEvent *event)
{
    UserInput u(userDepth_);
    const int r = room();
    // A commit can bring several characters at once, so it is shortened instead of refused: with
    // room for 2, a commit of 4 puts in the first 2 and then shows the length hint.
    if (maxLength_ > 0 && event->commitString().size() > r) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(std::max(0, r)), event->replacementStart(),
                            event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        refuseKey(this, lengthHint(maxLength_));
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// Pasted text is cut to the room left, so 8 characters into a room of 5 keep the first 5. With a
// limit set, only the plain text is passed on; without one, the source goes through as it is.
void DBMemo::insertFromMimeData(const QMimeData *source)
{
    UserInput u(userDepth_);
    if (maxLength_ <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    cut.setText(source->text().left(std::max(0, room())));
    QPlainTextEdit::insertFromMimeData(&cut);
}

void DBMemo::dropEvent(QDropEvent *event)
{
    UserInput u(userDepth_);
    QPlainTextEdit::dropEvent(event);
}

void DBMemo::contextMenuEvent(QContextMenuEvent *event)
{
    UserInput u(userDepth_);
    QPlainTextEdit::contextMenuEvent(event);
}

// ---------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent), link_(new FieldLink(this))
{
    // A null value shows as empty. An editable box shows a value its list lacks as plain text,
    // which is why the edit text is set after the index; a fixed list can only show no selection
    // for it.
    link_->show = [this](const QVariant &v) {
        const QString t = isNullValue(v) ? QString() : v.toString();
        const int i = t.isEmpty() ? -1 : findText(t, Qt::MatchExactly);
        if (isEditable()) {
            if (i >= 0)
                setCurrentIndex(i);
            setEditText(t);
        } else {
            setCurrentIndex(i);
        }
    };
    // activated is sent for the user's choice and not for setCurrentIndex(), so showing a value
    // never comes back as input.
    connect(this, &QComboBox::activated, this, [this](int i) { link_->userChanged(itemText(i)); });
    watcher_ = new LineEditWatcher(this, [this](const QString &t) { link_->userChanged(t); });
}

void DBComboBox::bind(DataSet *dataSet, const QString &field)
{
    // A box made editable since its construction gets its line edit connected here, without
    // waiting for an event.
    static_cast<LineEditWatcher *>(watcher_)->attach();
    link_->bind(dataSet, field);
}

// ---------------------------------------------------------------- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent), link_(new FieldLink(this))
{
    // Two separate paths start here. The user's picks and typing go to userPicked(), which writes
    // the fields; changes of index or text by any cause go to noteKey(), which only announces the
    // key.
    link_->show = [this](const QVariant &v) { setKeyValue(v); };
    connect(this, &QComboBox::activated, this, [this](int i) {
        noteKey();
        userPicked(itemData(i));
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            noteKey();
    });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!loading_)
            noteKey();
    });
    watcher_ = new LineEditWatcher(this, [this](const QString &) {
        noteKey();
        userPicked(keyValue());
    });
}

// Writes the key and, when a name field is set, the name beside it, so that the two stay a pair: a
// text that matches no item stores null in both.
void DBLookupComboBox::userPicked(const QVariant &key)
{
    link_->userChanged(key);
    if (nameField_.isEmpty())
        return;
    QVariant name;
    if (!isNullValue(key)) {
        const int i = matchedIndex();
        // The list's own spelling is preferred to the typed one, so a name recognised only after
        // folding is stored as the list has it.
        name = (i >= 0 && sameKey(itemData(i), key)) ? itemText(i) : currentText();
    }
    link_->userChangedAlso(nameField_, name);
}

void DBLookupComboBox::bind(DataSet *dataSet, const QString &field)
{
    static_cast<LineEditWatcher *>(watcher_)->attach();
    link_->bind(dataSet, field);
}

// Replaces the source of the items; a null list leaves the box empty. Inserted and removed rows
// reload it at once, while changes to a row are passed over as long as the list is being edited.
void DBLookupComboBox::setLookup(DataSet *list, const QString &keyField, const QString &listField)
{
    for (const QMetaObject::Connection &c : std::as_const(listConns_))
        disconnect(c);
    listConns_.clear();
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list_) {
        listConns_ << connect(list_, &DataSet::rowsReset, this, &DBLookupComboBox::reloadList);
        listConns_ << connect(list_, &DataSet::rowInserted, this, &DBLookupComboBox::reloadList);
        listConns_ << connect(list_, &DataSet::rowRemoved, this, &DBLookupComboBox::reloadList);
        listConns_ << connect(list_, &DataSet::rowChanged, this, [this] {
            if (list_ && !list_->isEditing())
                reloadList();
        });
    }
    reloadList();
}

// Refills the items without losing the choice. A bound box takes its key from the field again. An
// unbound one gets its former key back, or its typed text if that matched nothing; the text has to
// follow setKeyValue(), which empties it for a null key.
void DBLookupComboBox::reloadList()
{
    const QVariant key = keyValue();
    const QString typed = isEditable() ? currentText() : QString();
    // Clearing the box and adding the first item, which Qt then makes current, both change the
    // index. The flag keeps these passing states from being announced as new keys.
    loading_ = true;
    clear();
    if (list_ && list_->isActive()) {
        const int kc = list_->fieldIndex(keyField_);
        const int lc = list_->fieldIndex(listField_);
        if (kc >= 0 && lc >= 0) {
            for (int r = 0; r < list_->recordCount(); ++r)
                addItem(list_->text(r, lc), list_->value(r, kc));
        }
    }
    if (link_->isBound()) {
        link_->refresh();
    } else {
        setKeyValue(key);
        if (isEditable() && isNullValue(key))
            setEditText(typed);
    }
    loading_ = false;
    noteKey();
}

// In an editable box the current index can lag behind the typed text, so the text decides. The
// current item is tried first: when two items share a name, the one picked stays chosen instead of
// the first in the list.
int DBLookupComboBox::matchedIndex() const
{
    const int i = currentIndex();
    if (!isEditable())
        return i;
    const QString t = currentText();
    if (i >= 0 && itemText(i) == t)
        return i;
    if (t.isEmpty())
        return -1;
    if (const int j = findText(t, Qt::MatchExactly); j >= 0)
        return j;
    // Then as the name is meant: without blanks around it, full-width digits and letters folded;
    // a text that two names fold to names neither.
    const QString folded = foldedName(t);
    int found = -1;
    for (int k = 0; k < count() && !folded.isEmpty(); ++k) {
        if (foldedName(itemText(k)) != folded)
            continue;
        if (found >= 0)
            return -1;
        found = k;
    }
    return found;
}

QVariant DBLookupComboBox::keyValue() const
{
    const int i = matchedIndex();
    return i >= 0 ? itemData(i) : QVariant();
}

// The matched item's name in the list's spelling, or the raw text when nothing matches.
QString DBLookupComboBox::keyName() const
{
    const int i = matchedIndex();
    return i >= 0 ? itemText(i) : currentText();
}

// The first item with the key wins. A null or unknown key leaves no selection and, in an editable
// box, no text. The bound field is not written.
void DBLookupComboBox::setKeyValue(const QVariant &key)
{
    int found = -1;
    if (!isNullValue(key)) {
        for (int i = 0; i < count(); ++i) {
            if (sameKey(itemData(i), key)) {
                found = i;
                break;
            }
        }
    }
    setCurrentIndex(found);
    if (isEditable() && found < 0)
        setEditText(QString());
    noteKey();
}

// Changes only the box and announces the key; the bound field is not written, since
// setCurrentIndex() sends no activated. An unknown text returns false and leaves the box as it
// was.
bool DBLookupComboBox::selectText(const QString &text)
{
    const int i = findText(text, Qt::MatchExactly);
    if (i < 0)
        return false;
    setCurrentIndex(i);
    if (isEditable())
        setEditText(itemText(i));
    noteKey();
    return true;
}

// One change can arrive here several times, from the index, the text and the direct calls.
// Comparing with the last key sends keyChanged once, and storing the key before the signal lets a
// slot change the box again without a repeat.
void DBLookupComboBox::noteKey()
{
    const QVariant k = keyValue();
    if (sameKey(k, lastKey_) && isNullValue(k) == isNullValue(lastKey_))
        return;
    lastKey_ = k;
    Q_EMIT keyChanged(k);
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent), link_(new FieldLink(this))
{
    // Null shows as unchecked and stays null in the field until a click stores true or false.
    // setChecked() sends no clicked, so showing a value writes nothing.
    link_->show = [this](const QVariant &v) { setChecked(!isNullValue(v) && v.toBool()); };
    connect(this, &QCheckBox::clicked, this, [this](bool on) { link_->userChanged(on); });
}

void DBCheckBox::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// ---------------------------------------------------------------- DBDateEdit

namespace {

// The first date an editor holds: the day before it stands for "empty".
const QDate FirstDate(1752, 9, 15);

// Drops the time of day: 2027-01-05 14:30 gives 2027-01-05. Null or unreadable values give an
// invalid date, which the callers take as empty.
QDate dateOf(const QVariant &v)
{
    if (isNullValue(v))
        return {};
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
}

bool isDateSeparator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.';
}

// A character that can stand in a typed date (full-width forms and 年 月 日 among them).
bool isDateChar(QChar c)
{
    const QChar a = foldFullWidth(QString(c)).at(0);
    return (a >= u'0' && a <= u'9') || isDateSeparator(a) || c == u'年' || c == u'月' || c == u'日';
}

// No key typed after this can make it another date: the day is typed whole.
bool dayTypedWhole(const QString &typed)
{
    if (typed.trimmed().endsWith(u'日'))
        return true;
    const QString t = foldedDateText(typed);
    const qsizetype last = std::max({t.lastIndexOf(u'-'), t.lastIndexOf(u'/'), t.lastIndexOf(u'.')});
    // Eight digits without a separator are whole. With separators it takes two of them and two
    // digits for the day: "2027-1-05" is whole, but "2027-1-1" is not, since it may go on to
    // "2027-1-15".
    return last < 0 ? t.size() >= 8 : t.size() - last - 1 >= 2 && t.count(u'-') + t.count(u'/') + t.count(u'.') >= 2;
}

const QString DateKeyHint = u"日期请按年月日输入，如 2027-01-05、20270105 或 2027年1月5日。"_s;

} // namespace

DBDateEdit::DBDateEdit(QWidget *parent) : QDateEdit(parent), link_(new FieldLink(this))
{
    setDisplayFormat(u"yyyy-MM-dd"_s);
    setCalendarPopup(true);
    // The minimum date stands for "empty": it shows a blank (a special text must not be empty).
    setMinimumDate(FirstDate.addDays(-1));
    setSpecialValueText(u" "_s);
    setDate(minimumDate());
    // Showing a field value ends any typing, so unfinished text gives way to the stored date.
    link_->show = [this](const QVariant &v) {
        typing_ = false;
        setDateValue(v);
    };
    // takeDate() writes the field itself and is left out by taking_. Other changes count as the
    // user's inside an input handler or while the popup calendar is open, whose picks do not come
    // through this editor's handlers.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (taking_)
            return;
        const bool fromCalendar = calendarPopup() && calendarWidget() && calendarWidget()->isVisible();
        if (userDepth_ > 0 || fromCalendar)
            link_->userChanged(dateValue());
    });
}

void DBDateEdit::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

bool DBDateEdit::isEmpty() const
{
    return date() == minimumDate();
}

// Keeps the date that stands for empty out of the data: it leaves the editor as null.
QVariant DBDateEdit::dateValue() const
{
    return isEmpty() ? QVariant() : QVariant(date());
}

void DBDateEdit::setDateValue(const QVariant &v)
{
    const QDate d = dateOf(v);
    setDate(d.isValid() ? d : minimumDate());
}

void DBDateEdit::clear()
{
    typing_ = false;
    setDate(minimumDate());
}

// Sorts a typed text by what may still become of it. Partial can grow into a date ("202701",
// "2027-1-"), Impossible cannot ("27-1-5", "2027--"). "2027-1-5" and "20270105" both give 5
// January 2027. `date` may be null and is written only for Typed::Date.
DBDateEdit::Typed DBDateEdit::readTyped(const QString &input, QDate *date)
{
    const QString text = foldedDateText(input);
    if (text.isEmpty())
        return Typed::Empty;
    QStringList parts{QString()};
    for (const QChar c : text) {
        if (isDateSeparator(c))
            parts.append(QString());
        else if (c.unicode() >= u'0' && c.unicode() <= u'9')
            parts.last().append(c);
        else
            return Typed::Impossible;
    }
    // Digits only: year, month and day of two digits each, as 20270105.
    if (parts.size() == 1) {
        const QString &t = parts.first();
        if (t.size() < 8)
            return Typed::Partial;
        parts = QStringList{t.left(4), t.mid(4, 2), t.mid(6)};
    }
    // The year needs all four digits once a separator follows. Nine digits in a row pass this test
    // but leave a three-digit day, which the size test below turns down.
    if (parts.size() > 3 || parts[0].size() > 4 || (parts.size() > 1 && parts[0].size() < 4))
        return Typed::Impossible;
    if (parts.size() < 3 || parts[2].isEmpty())
        return parts.size() == 3 && parts[1].isEmpty() ? Typed::Impossible : Typed::Partial;
    if (parts[1].isEmpty() || parts[1].size() > 2 || parts[2].size() > 2)
        return Typed::Impossible;
    const QDate d(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (!d.isValid() || d < FirstDate)
        return parts[2] == u"0"_s ? Typed::Partial : Typed::Impossible; // "2027-01-0" goes on to "2027-01-05"
    if (date)
        *date = d;
    return Typed::Date;
}

// Moves a date into the editor and the field. The caller sets typing_ first: while it is true the
// typed text stays on screen, and once false the date shows in the display format. If the data set
// refuses the value, the link's refresh ends the typing and shows the stored date.
void DBDateEdit::takeDate(const QVariant &v)
{
    const QString typed = typed_;
    const QDate d = dateOf(v);
    taking_ = true;
    setDate(d.isValid() ? d : minimumDate());
    taking_ = false;
    // setDate() shows the date in its own form: the typed text stands until it is settled.
    if (typing_)
        showTyped(typed);
    // The same day again keeps the stored value (and its time) as it is.
    if (dateOf(link_->fieldValue()) != d)
        link_->userChanged(d.isValid() ? QVariant(d) : QVariant());
}

void DBDateEdit::showTyped(const QString &text)
{
    // The editor's own validator would write "2027-02-3" as "2027-02-03" and the next digit
    // would then go after a day that was never typed.
    typed_ = text;
    // With the signals blocked, the spin box does not interpret the text by itself. The validator
    // is taken off only for this assignment and then put back.
    const QSignalBlocker block(lineEdit());
    const QValidator *validator = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(int(text.size()));
    lineEdit()->setValidator(validator);
}

// Takes the whole text so far, not one key. Each text that reads as a date is written at once: on
// the way to "2027-1-15", "2027-1-1" first stores 1 January, and the next digit replaces it.
void DBDateEdit::type(const QString &text)
{
    QDate d;
    const Typed read = readTyped(text, &d);
    // A key after a date whose day is whole is one too many, not a new date.
    if (read == Typed::Impossible && typing_ && readTyped(typed_) == Typed::Date && dayTypedWhole(typed_)
        && text.size() > typed_.size()) {
        refuseKey(this, DateKeyHint);
        return;
    }
    // The value before the first key is kept, because dates read along the way already overwrite
    // the field. Escape and a refusal return to it.
    if (!typing_)
        typedFrom_ = dateValue();
    typing_ = true;
    showTyped(text);
    if (read == Typed::Date)
        takeDate(d);
    else if (read == Typed::Empty)
        takeDate(QVariant());
    else if (read == Typed::Impossible && dayTypedWhole(text))
        refuseTyped(text); // typed whole (2027-02-30): no key to come can mend it
    // Anything else is judged when the editor is left.
}

// Goes character by character, so a commit of several passes the same stages as single keys. The
// first one typed replaces the date shown instead of being appended to it.
void DBDateEdit::typeChars(const QString &chars)
{
    for (const QChar c : chars) {
        if (isDateChar(c))
            type((typing_ ? typed_ : QString()) + c);
        else
            refuseKey(this, DateKeyHint);
    }
}

bool DBDateEdit::refuseTyped(const QString &text)
{
    // Typing ends and the old value is restored before the warning, so a focus change during the
    // warning finds nothing left to settle.
    const bool wasTyping = typing_;
    typing_ = false;
    takeDate(wasTyping ? typedFrom_ : dateValue());
    warnEntry(u"“%1”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s.arg(text.trimmed()), this);
    return false;
}

// Judges the text as final, so one that could still have grown, such as "2027-01", is refused
// here. Clearing typing_ before takeDate() makes "2027-1-5" appear as "2027-01-05".
bool DBDateEdit::finishTyping()
{
    if (!typing_)
        return true;
    const QString text = typed_;
    QDate d;
    const Typed read = readTyped(text, &d);
    if (read != Typed::Date && read != Typed::Empty)
        return refuseTyped(text);
    typing_ = false;
    takeDate(read == Typed::Date ? QVariant(d) : QVariant());
    return true;
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    UserInput u(userDepth_);
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clear();
        event->accept();
        return;
    }
    // A date is typed whole and shown as typed (see the class).
    const QString t = event->text();
    if (plain && !t.isEmpty() && t.at(0).isPrint()) {
        typeChars(t);
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Backspace) {
        // Backspace on a settled date starts typing from the text shown: "2027-01-05" becomes
        // "2027-01-0", which counts as partial and leaves the field unchanged. Removing the last
        // character stores null.
        QString now = typing_ ? typed_ : isEmpty() ? QString() : lineEdit()->text();
        now.chop(1);
        type(now);
        event->accept();
        return;
    }
    // Only while typing; otherwise Escape goes to the base class.
    if (typing_ && event->key() == Qt::Key_Escape) {
        typing_ = false;
        takeDate(typedFrom_);
        event->accept();
        return;
    }
    // Other keys, Enter and the arrows among them, work on a settled date. After a refusal the key
    // is used up, so Enter does not go on to the window's default button.
    if (typing_ && !finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DBDateEdit::event(QEvent *event)
{
    // The date editor's own event handling takes input method events past inputMethodEvent().
    if (event->type() == QEvent::InputMethod) {
        inputMethodEvent(static_cast<QInputMethodEvent *>(event));
        return true;
    }
    return QDateEdit::event(event);
}

bool DBDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the editor (a date is typed whole), rather than moving between its parts.
    return QWidget::focusNextPrevChild(next);
}

void DBDateEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method commits whole characters (two or more at once); what it composes is not
    // typed yet.
    UserInput u(userDepth_);
    typeChars(event->commitString());
    event->accept();
}

void DBDateEdit::wheelEvent(QWheelEvent *event)
{
    UserInput u(userDepth_);
    // The wheel steps from a settled date; if the typed text is refused, the turn of the wheel is
    // dropped.
    if (typing_ && !finishTyping())
        return;
    QDateEdit::wheelEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    UserInput u(userDepth_);
    if (typing_) {
        const Qt::FocusReason why = event->reason();
        // The window going away or behind another (a message box, a closing dialog) is no
        // answer of the user's: a whole date stays, anything else goes back without a word.
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason || window()->isHidden()) {
            QDate d;
            const Typed read = readTyped(typed_, &d);
            typing_ = false;
            takeDate(read == Typed::Date ? QVariant(d) : read == Typed::Empty ? QVariant() : typedFrom_);
        } else if (why == Qt::MouseFocusReason) {
            // A click on a button: its own checks settle the date first (and a refusal stops
            // what the button does); a click elsewhere settles it right after.
            QTimer::singleShot(0, this, [this] {
                if (typing_)
                    finishTyping();
            });
        } else {
            finishTyping();
        }
    }
    QDateEdit::focusOutEvent(event);
}

void DBDateEdit::mousePressEvent(QMouseEvent *event)
{
    UserInput u(userDepth_);
    if (typing_ && !finishTyping())
        return;
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty editor opens on this month, not on the date that stands for empty.
    if (isEmpty() && calendarPopup() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void DBDateEdit::stepBy(int steps)
{
    // stepBy() can also be called from outside the input handlers, so it raises the count itself;
    // without that the new date would not reach the field.
    UserInput u(userDepth_);
    if (typing_ && !finishTyping())
        return;
    // Stepping from empty starts at today.
    if (isEmpty()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

// Stops at the first refusal, so the user gets one warning at a time; editors settled before it
// keep their dates. A null window has nothing to settle and gives true.
bool finishDateTyping(QWidget *window)
{
    if (!window)
        return true;
    const QList<DBDateEdit *> editors = window->findChildren<DBDateEdit *>();
    for (DBDateEdit *e : editors) {
        if (e->isTyping() && !e->finishTyping())
            return false;
    }
    return true;
}

// Settles the dates first and then the numbers. On false a warning has been given and the caller
// must not go on; a refused number editor also gets the focus back.
bool finishTyping(QWidget *window)
{
    if (!finishDateTyping(window))
        return false;
    const QList<DBTextEdit *> editors = window ? window->findChildren<DBTextEdit *>() : QList<DBTextEdit *>();
    for (DBTextEdit *e : editors) {
        if (!e->finishTyping()) {
            e->setFocus();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- focus colouring

QWidget *editorOfFocus(QWidget *w)
{
    // Climbs from the focused widget to the editor it belongs to. Combo and spin boxes hold an
    // inner line edit that can have the focus; the outer box is returned then, since it is the one
    // to be coloured or listed.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QPlainTextEdit *>(p)
            || qobject_cast<QTextEdit *>(p))
            return p;
        if (qobject_cast<QLineEdit *>(p)) {
            QWidget *up = p->parentWidget();
            if (up && (qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up)))
                return up;
            return p;
        }
        // Tested after the editor types, so an editor that is a window itself is still found,
        // while the search does not run on into a parent window.
        if (p->isWindow())
            break;
    }
    return nullptr;
}

namespace {

// Tints at most one editor at a time, and the previous one gets its palette back before the next
// is coloured. Being a child of the window, it ends with it.
class FocusColourer : public QObject {
public:
    FocusColourer(QWidget *window, const QColor &colour, const QList<QWidget *> &only)
        : QObject(window), window_(window), colour_(colour)
    {
        // Guarded pointers: a deleted editor leaves a null entry, so the list does not become
        // empty and the restriction does not widen to the whole window.
        for (QWidget *w : only)
            only_.append(w);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
        // The focus may already be in the window, and no focusChanged would come for it.
        focusMoved(QApplication::focusWidget());
    }

private:
    void focusMoved(QWidget *now)
    {
        QWidget *ed = now ? editorOfFocus(now) : nullptr;
        // An editor of another window, or one not listed, counts as none, so the tint goes when
        // the focus moves there.
        if (ed && (!window_->isAncestorOf(ed) || (!only_.isEmpty() && !only_.contains(ed))))
            ed = nullptr;
        if (ed == current_)
            return;
        if (current_) {
            // An editor without a palette of its own gets an empty one and so inherits again.
            // Giving it saved_ would fix the inherited colours and cut it off from later changes
            // of its parent's palette.
            current_->setPalette(hadOwn_ ? saved_ : QPalette());
            current_ = nullptr;
        }
        if (ed) {
            current_ = ed;
            // Must be read before setPalette() below, which sets this attribute itself.
            hadOwn_ = ed->testAttribute(Qt::WA_SetPalette);
            saved_ = ed->palette();
            QPalette p = saved_;
            p.setColor(QPalette::Base, colour_);
            // A list box that takes no typing paints its face in the button colour.
            if (auto *box = qobject_cast<QComboBox *>(ed); box && !box->isEditable())
                p.setColor(QPalette::Button, colour_);
            ed->setPalette(p);
        }
    }

    QWidget *window_;
    QColor colour_;
    QList<QPointer<QWidget>> only_;
    QPointer<QWidget> current_;
    QPalette saved_;
    bool hadOwn_ = false;
};

} // namespace

QObject *installFocusColouring(QWidget *window, const QColor &focusColor, const QList<QWidget *> &only)
{
    // The window owns the result, so the caller need not keep or delete it. A null window gives
    // null.
    return window ? new FocusColourer(window, focusColor, only) : nullptr;
}

} // namespace mv

/*
 * Ties Qt input widgets to single fields of a DataSet and colours the editor that has the focus.
 * Each data-aware editor owns a FieldLink: dataset signals lead to refresh(), which calls the
 * editor's `show` function, and user input leads to userChanged(), which writes the field. The
 * writing_ and refreshing_ flags keep the two directions from feeding each other, while user-only
 * signals or a depth counter tell the user's changes from those made by code. The lookup box takes
 * its rows from a second dataset. The focus colouring is independent of datasets and works from
 * the application's focus signal.
 */
#include "DataEditors.h"

#include "ErrorReport.h"
#include "platform/db/DbError.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Keys are compared as text, so an integer 5 from one dataset equals the string "5" from another.
bool sameKey(const QVariant &a, const QVariant &b)
{
    // Null equals null and nothing else. Without this test a null would be compared by its text
    // and could match a real key such as an empty string.
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return a.toString() == b.toString();
}

// Counts the user's input on an editor, so that its change signals can tell user from code.
struct UserInput {
    // A counter and not a flag, because handlers nest: a paste by key runs insertFromMimeData()
    // inside keyPressEvent(). When the inner object goes, the count falls from 2 to 1 and the rest
    // of the outer handler still counts as user input.
    explicit UserInput(int &depth) : d(depth) { ++d; }
    ~UserInput() { --d; }
    int &d;
};

// Follows the typing in a combo box's line edit, which exists only once the box is editable
// (and is made again when it is set editable anew).
class LineEditWatcher : public QObject {
public:
    LineEditWatcher(QComboBox *box, std::function<void(const QString &)> typed)
        : QObject(box), box_(box), typed_(std::move(typed))
    {
        box->installEventFilter(this);
        // Covers a box that is already editable; the event filter covers one that becomes editable
        // later.
        attach();
    }
    void attach()
    {
        QLineEdit *le = box_->lineEdit();
        // The second test keeps repeated calls from connecting the same line edit twice, which
        // would report each keystroke twice.
        if (!le || le == attached_)
            return;
        attached_ = le;
        // textEdited is emitted for the user's edits and not for setText(), so `typed_` does not
        // run when code fills the box.
        connect(le, &QLineEdit::textEdited, this, [this](const QString &t) { typed_(t); });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // ChildAdded arrives while the child is still being constructed, when lineEdit() may not
        // return it yet. The queued call runs attach() once control is back in the event loop.
        if (o == box_ && e->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, [this] { attach(); }, Qt::QueuedConnection);
        else if (o == box_ && (e->type() == QEvent::ChildPolished || e->type() == QEvent::Show))
            attach();
        // The filter just watches; returning true would take the event away from the box.
        return false;
    }

private:
    QComboBox *box_;
    // Becomes null when the line edit is destroyed, so a new one made at the same address is not
    // taken for the one already attached.
    QPointer<QLineEdit> attached_;
    std::function<void(const QString &)> typed_;
};

} // namespace

// ---------------------------------------------------------------- FieldLink

FieldLink::FieldLink(QWidget *editor) : QObject(editor) {}

// Can be called again to change the dataset or field. A null dataset unbinds the editor, and the
// closing refresh() then shows a null value.
void FieldLink::bind(DataSet *dataSet, const QString &field)
{
    // The old connections go first; otherwise the previous dataset would go on refreshing an
    // editor that now shows another field.
    for (const QMetaObject::Connection &c : std::as_const(conns_))
        disconnect(c);
    conns_.clear();
    ds_ = dataSet;
    field_ = field;
    if (ds_) {
        conns_ << connect(ds_, &DataSet::afterScroll, this, &FieldLink::refresh);
        conns_ << connect(ds_, &DataSet::rowsReset, this, &FieldLink::refresh);
        // While writing_ is set the change is this editor's own. Refreshing then could reformat
        // the text under the user's cursor in the middle of typing.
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

QVariant FieldLink::fieldValue() const
{
    // A closed dataset, no current record or an unknown field name gives null instead of an error,
    // so refresh() can run in any state of the dataset.
    if (!isBound() || !ds_->isActive() || ds_->recNo() < 0 || !ds_->hasField(field_))
        return {};
    return ds_->value(field_);
}

void FieldLink::userChanged(const QVariant &value)
{
    // refreshing_ stops a value that show() has just put into the widget from being written back
    // to the field it came from.
    if (!isBound() || writing_ || refreshing_)
        return;
    if (!ds_->isActive() || !ds_->hasField(field_))
        return;
    writing_ = true;
    try {
        ds_->setValue(field_, value);
        writing_ = false;
    } catch (const std::exception &e) {
        // Cleared on the failure path as well; if it stayed set, the guard at the top would
        // discard all later input.
        writing_ = false;
        ErrorReport::saveFailed(e);
        // Puts the dataset's value back, so that a refused input does not stay on screen as if it
        // had been stored.
        refresh();
    }
}

void FieldLink::refresh()
{
    // An editor's constructor sets `show` after creating the link; until then there is nothing to
    // update.
    if (!show)
        return;
    // The old value is restored instead of false, so that a refresh started from inside another
    // one does not end the outer one's protection early.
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

namespace {

// A number field takes only what can become a number; an editor given its own validator keeps it.
void numberValidator(QLineEdit *edit, FieldKind kind)
{
    // The object name marks validators made here. One with another name was set by the owner of
    // the editor and is neither replaced nor deleted.
    static const char ownName[] = "mvNumberValidator";
    const QValidator *current = edit->validator();
    if (current && current->objectName() != QLatin1String(ownName))
        return;
    // Stays empty for other field kinds, which then get no validator. The patterns also accept
    // unfinished input such as "-" or "12.", because the user passes through it while typing;
    // "1.2.3" is refused.
    QString pattern;
    if (kind == FieldKind::Integer)
        pattern = u"[-+]?\\d*"_s;
    else if (kind == FieldKind::Decimal || kind == FieldKind::Float)
        pattern = u"[-+]?\\d*\\.?\\d*"_s;
    // The function runs at each refresh, so a validator that already fits is kept.
    const auto *own = qobject_cast<const QRegularExpressionValidator *>(current);
    if (own && own->regularExpression().pattern() == pattern)
        return;
    // The line edit must let go of the validator before it is deleted, or it would hold a dangling
    // pointer.
    edit->setValidator(nullptr);
    delete current;
    if (pattern.isEmpty())
        return;
    // setValidator() does not take ownership; the parent makes the validator go with the line
    // edit.
    auto *v = new QRegularExpressionValidator(QRegularExpression(pattern), edit);
    v->setObjectName(QLatin1String(ownName));
    edit->setValidator(v);
}

} // namespace

DBTextEdit::DBTextEdit(QWidget *parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    // Reads the field definition at each refresh and not once in bind(), because the dataset may
    // be opened, or reopened with other fields, after binding.
    link_->show = [this](const QVariant &v) {
        DataSet *ds = link_->dataSet();
        QString text;
        if (ds && ds->isActive() && ds->hasField(link_->field())) {
            const FieldDef &def = ds->field(link_->field());
            // 32767 is QLineEdit's own default, so a field without a size lifts a limit left by an
            // earlier field.
            setMaxLength(def.size > 0 ? def.size : 32767);
            numberValidator(this, def.kind);
            text = def.kind == FieldKind::String ? v.toString() : DataSet::displayText(def, v);
        } else {
            text = v.toString();
        }
        // setText() moves the cursor to the end and clears the undo history, so an unchanged text
        // is left alone.
        if (text != QLineEdit::text())
            setText(text);
    };
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) { link_->userChanged(t); });
}

void DBTextEdit::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), link_(new FieldLink(this))
{
    link_->show = [this](const QVariant &v) {
        const QString t = v.toString();
        // setPlainText() resets the cursor and the undo history, hence the comparison first.
        if (t != toPlainText())
            setPlainText(t);
    };
    // textChanged fires for setPlainText() too. The depth is above zero only inside the event
    // handlers below, which is how the user's edits are recognised.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (userDepth_ > 0)
            link_->userChanged(toPlainText());
    });
}

void DBMemo::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// With a limit of 10, a text of 8 and 3 characters selected, the room is 10 - (8 - 3) = 5. The
// result can be negative, when code has set a longer text or when there is no limit (maxLength_ is
// 0), so callers test maxLength_ and clamp.
int DBMemo::room() const
{
    const QTextCursor c = textCursor();
    const int selected = int(c.selectionEnd() - c.selectionStart());
    return maxLength_ - (int(toPlainText().size()) - selected);
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    // Return and Enter are listed by key because their text is a control character, which
    // isPrint() rejects, yet they add a line break.
    const bool inserts = (!t.isEmpty() && t.at(0).isPrint()) || event->key() == Qt::Key_Return
                         || event->key() == Qt::Key_Enter;
    // At least one character must fit. Combinations with Ctrl pass through; a paste is cut to size
    // in insertFromMimeData().
    if (maxLength_ > 0 && inserts && !(event->modifiers() & Qt::ControlModifier)
        && room() < std::max<int>(1, int(t.size()))) {
        // Accepted although nothing is inserted, so that the key does not go on to the parent
        // widget.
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
    if (maxLength_ > 0 && event->commitString().size() > r) {
        // Rebuilds the event with a shorter commit string: with room for 2, a commit of 4
        // characters keeps the first 2. Preedit text, attributes and the replacement range carry
        // over unchanged.
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(std::max(0, r)), event->replacementStart(),
                            event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// Inserted clipboard or dropped content is cut to the room left instead of being refused: with
// room for 5, pasting 8 characters inserts the first 5. Under a limit just the plain text is
// passed on.
void DBMemo::insertFromMimeData(const QMimeData *source)
{
    UserInput u(userDepth_);
    if (maxLength_ <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    // A text that code made longer than the limit gives a negative room, and left() with a
    // negative length would return the whole string.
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
    // A value that is not among the items is still shown in an editable box, while a fixed box
    // shows no selection. Neither case changes the field.
    link_->show = [this](const QVariant &v) {
        const QString t = isNullValue(v) ? QString() : v.toString();
        // An empty value selects no item, even if the list has an item with an empty text.
        const int i = t.isEmpty() ? -1 : findText(t, Qt::MatchExactly);
        if (isEditable()) {
            if (i >= 0)
                setCurrentIndex(i);
            // Set after the index, because choosing an item replaces the edit text, and set also
            // when no item was found, so that the previous record's text does not remain.
            setEditText(t);
        } else {
            setCurrentIndex(i);
        }
    };
    // activated is emitted for a choice by the user, not for setCurrentIndex(), so refreshes do
    // not come back through here.
    connect(this, &QComboBox::activated, this, [this](int i) { link_->userChanged(itemText(i)); });
    watcher_ = new LineEditWatcher(this, [this](const QString &t) { link_->userChanged(t); });
}

void DBComboBox::bind(DataSet *dataSet, const QString &field)
{
    // A box made editable just before bind() may still have its attach() waiting in the event
    // queue; this call does it now. The member is a plain QObject because the watcher's class is
    // local to this source file, and the constructor guarantees the type for the cast.
    static_cast<LineEditWatcher *>(watcher_)->attach();
    link_->bind(dataSet, field);
}

// ---------------------------------------------------------------- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent), link_(new FieldLink(this))
{
    link_->show = [this](const QVariant &v) { setKeyValue(v); };
    // keyChanged goes out before the field is written, so its receivers can still find the old
    // value in the dataset.
    connect(this, &QComboBox::activated, this, [this](int i) {
        noteKey();
        link_->userChanged(itemData(i));
    });
    // Covers changes of the row made by code. During a reload the index passes through values that
    // mean nothing, and loading_ keeps those quiet.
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
        // Typing writes the key and not the text: a text that matches no row writes null.
        link_->userChanged(keyValue());
    });
}

void DBLookupComboBox::bind(DataSet *dataSet, const QString &field)
{
    static_cast<LineEditWatcher *>(watcher_)->attach();
    link_->bind(dataSet, field);
}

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
        // Changes to a list record that is still being edited are ignored; the rows are reloaded
        // for a change that arrives outside edit state.
        listConns_ << connect(list_, &DataSet::rowChanged, this, [this] {
            if (list_ && !list_->isEditing())
                reloadList();
        });
    }
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    // The key and the typed text are read before clear(), which loses both.
    const QVariant key = keyValue();
    const QString typed = isEditable() ? currentText() : QString();
    loading_ = true;
    clear();
    if (list_ && list_->isActive()) {
        const int kc = list_->fieldIndex(keyField_);
        const int lc = list_->fieldIndex(listField_);
        // If either column is missing the list stays empty, since rows without a key or a caption
        // could not be chosen properly.
        if (kc >= 0 && lc >= 0) {
            for (int r = 0; r < list_->recordCount(); ++r)
                addItem(list_->text(r, lc), list_->value(r, kc));
        }
    }
    // Bound, the field decides what is chosen. Unbound, the earlier key is looked up in the new
    // rows, and a typed text without a key is put back as it was.
    if (link_->isBound()) {
        link_->refresh();
    } else {
        setKeyValue(key);
        if (isEditable() && isNullValue(key))
            setEditText(typed);
    }
    loading_ = false;
    // A typed text that had no key may match one of the new rows, and this call reports the key it
    // now has.
    noteKey();
}

QVariant DBLookupComboBox::keyValue() const
{
    const int i = currentIndex();
    if (!isEditable())
        return i >= 0 ? itemData(i) : QVariant();
    const QString t = currentText();
    // In an editable box the text decides, because typing can leave the current index on the old
    // row. The current row is tried first, so that of two rows with the same text the chosen one
    // keeps its own key.
    if (i >= 0 && itemText(i) == t)
        return itemData(i);
    const int j = findText(t, Qt::MatchExactly);
    return (j >= 0 && !t.isEmpty()) ? itemData(j) : QVariant();
}

// Takes the first row whose key matches. A null or unknown key leaves nothing chosen, and
// keyValue() then reads as null; the bound field is not written from here.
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

// A choice made by code: keyChanged is emitted if the key differs, but the bound field is not
// written. Of several rows with this text the first is taken.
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

// Called from many places that may report the same change, so it compares with the last key and
// emits once per actual change.
void DBLookupComboBox::noteKey()
{
    const QVariant k = keyValue();
    if (sameKey(k, lastKey_) && isNullValue(k) == isNullValue(lastKey_))
        return;
    // Stored before the signal, so that a receiver that changes the box again is compared with the
    // new key.
    lastKey_ = k;
    Q_EMIT keyChanged(k);
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent), link_(new FieldLink(this))
{
    link_->show = [this](const QVariant &v) { setChecked(!isNullValue(v) && v.toBool()); };
    // clicked is not emitted by setChecked(), so show() does not write back.
    connect(this, &QCheckBox::clicked, this, [this](bool on) { link_->userChanged(on); });
}

void DBCheckBox::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// ---------------------------------------------------------------- DBDateEdit

DBDateEdit::DBDateEdit(QWidget *parent) : QDateEdit(parent), link_(new FieldLink(this))
{
    setDisplayFormat(u"yyyy-MM-dd"_s);
    setCalendarPopup(true);
    // The minimum date stands for "empty": it shows a blank (a special text must not be empty).
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(u" "_s);
    // QDateEdit starts on a real date; this makes a new editor start empty. It runs before
    // dateChanged is connected, so nothing is written.
    setDate(minimumDate());
    link_->show = [this](const QVariant &v) { setDateValue(v); };
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // A day picked in the popup calendar does not pass through the event handlers that raise
        // userDepth_, so a visible calendar counts as user input too.
        const bool fromCalendar = calendarPopup() && calendarWidget() && calendarWidget()->isVisible();
        if (userDepth_ > 0 || fromCalendar)
            link_->userChanged(dateValue());
    });
}

void DBDateEdit::bind(DataSet *dataSet, const QString &field)
{
    link_->bind(dataSet, field);
}

// The minimum date is reserved: a field holding that very day would also show blank and read as
// null.
bool DBDateEdit::isEmpty() const
{
    return date() == minimumDate();
}

QVariant DBDateEdit::dateValue() const
{
    return isEmpty() ? QVariant() : QVariant(date());
}

void DBDateEdit::setDateValue(const QVariant &v)
{
    QDate d;
    // Values other than QDate go through QDateTime and lose their time part. What cannot be
    // converted gives an invalid date and so an empty editor.
    if (!isNullValue(v))
        d = v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    setDate(d.isValid() ? d : minimumDate());
}

// Writes null to the field when it comes from the Delete key, where the count is raised; called by
// code with the calendar closed it changes the widget alone.
void DBDateEdit::clear()
{
    setDate(minimumDate());
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    UserInput u(userDepth_);
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clear();
        event->accept();
        return;
    }
    // Typing into an empty editor starts from today's date, so that the sections are there to type into.
    if (isEmpty() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        // Today's date is just a base to type over. With signals blocked it is not written to the
        // field before the digit itself has been handled.
        const QSignalBlocker block(this);
        setDate(QDate::currentDate());
        setCurrentSection(QDateTimeEdit::YearSection);
        lineEdit()->setCursorPosition(0);
        // Selects the four year digits, so that the typed digit replaces them.
        lineEdit()->setSelection(0, 4);
    }
    QDateEdit::keyPressEvent(event);
}

void DBDateEdit::wheelEvent(QWheelEvent *event)
{
    UserInput u(userDepth_);
    QDateEdit::wheelEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving the editor can commit text still waiting to be read, and that change belongs to the
    // user.
    UserInput u(userDepth_);
    QDateEdit::focusOutEvent(event);
}

void DBDateEdit::mousePressEvent(QMouseEvent *event)
{
    UserInput u(userDepth_);
    // The base class opens the calendar during the press, so its visibility can be tested only
    // afterwards.
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty editor opens on this month, not on the date that stands for empty.
    if (isEmpty() && calendarPopup() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void DBDateEdit::stepBy(int steps)
{
    UserInput u(userDepth_);
    // Stepping from empty starts at today.
    if (isEmpty()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

// ---------------------------------------------------------------- focus colouring

QWidget *editorOfFocus(QWidget *w)
{
    // Walks up from the focus widget, which may be an inner part of an editor such as a line edit
    // or a viewport.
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
        // Stops at the window, so that a dialog's widgets are not attributed to an editor in the
        // window that owns it.
        if (p->isWindow())
            break;
    }
    return nullptr;
}

namespace {

class FocusColourer : public QObject {
public:
    FocusColourer(QWidget *window, const QColor &colour, const QList<QWidget *> &only)
        : QObject(window), window_(window), colour_(colour)
    {
        for (QWidget *w : only)
            only_.append(w);
        // The signal covers the whole application; focusMoved() filters out editors outside this
        // window.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
        // The editor that already has the focus sends no signal, so it is coloured here.
        focusMoved(QApplication::focusWidget());
    }

private:
    void focusMoved(QWidget *now)
    {
        QWidget *ed = now ? editorOfFocus(now) : nullptr;
        // If all editors in only_ have been destroyed, the list still holds their null pointers
        // and is not empty, so the colouring does not spread to the other editors.
        if (ed && (!window_->isAncestorOf(ed) || (!only_.isEmpty() && !only_.contains(ed))))
            ed = nullptr;
        if (ed == current_)
            return;
        if (current_) {
            // An editor that had no palette of its own gets a default one, which makes it inherit
            // from its parent again instead of freezing the colours it had at the time.
            current_->setPalette(hadOwn_ ? saved_ : QPalette());
            current_ = nullptr;
        }
        if (ed) {
            current_ = ed;
            // Must be read before setPalette(), which sets this attribute itself.
            hadOwn_ = ed->testAttribute(Qt::WA_SetPalette);
            saved_ = ed->palette();
            QPalette p = saved_;
            p.setColor(QPalette::Base, colour_);
            ed->setPalette(p);
        }
    }

    QWidget *window_;
    QColor colour_;
    QList<QPointer<QWidget>> only_;
    // Becomes null if the coloured editor is destroyed, and the restoring step is then skipped.
    QPointer<QWidget> current_;
    QPalette saved_;
    bool hadOwn_ = false;
};

} // namespace

QObject *installFocusColouring(QWidget *window, const QColor &focusColor, const QList<QWidget *> &only)
{
    return window ? new FocusColourer(window, focusColor, only) : nullptr;
}

} // namespace mv

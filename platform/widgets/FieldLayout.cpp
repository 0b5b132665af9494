/*
 * Builds labelled, data-bound editors at fixed pixel positions from a list of row descriptions.
 * addRows() computes each row's place, has makeEditor() create and bind the widget, and files it
 * under its name for the lookups, chain() and setEditorWidths(). Call chain() after the rows are
 * added, since it links the editors that exist at that moment. The widgets belong to their
 * container and are held here through guarded pointers, so a destroyed one reads as null.
 */
#include "FieldLayout.h"

#include "DataEditors.h"
#include "EnterChain.h"
#include "platform/db/DataSet.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace mv {

using namespace Qt::StringLiterals;

// The window becomes the QObject parent and so deletes this layout; the buffer is merely borrowed
// and handed to each editor's bind().
FieldLayout::FieldLayout(QWidget *window, DataSet *buffer, FieldLayoutStyle style)
    : QObject(window), window_(window), buffer_(buffer), style_(std::move(style))
{
}

QWidget *FieldLayout::makeEditor(QWidget *container, const FieldRow &row)
{
    switch (row.kind) {
    case EditorKind::Text: {
        auto *e = new DBTextEdit(container);
        e->bind(buffer_, row.field);
        if (row.maxLength > 0)
            e->setMaxLength(row.maxLength);
        return e;
    }
    case EditorKind::Memo: {
        auto *e = new DBMemo(container);
        e->bind(buffer_, row.field);
        if (row.maxLength > 0)
            e->setMaxLength(row.maxLength);
        return e;
    }
    case EditorKind::Combo: {
        auto *e = new DBComboBox(container);
        e->setEditable(true);
        e->setMaxVisibleItems(15);
        e->addItems(row.items);
        e->bind(buffer_, row.field);
        return e;
    }
    case EditorKind::Lookup:
    case EditorKind::LookupTyping: {
        auto *e = new DBLookupComboBox(container);
        e->setMaxVisibleItems(15);
        e->setEditable(row.kind == EditorKind::LookupTyping);
        if (row.lookup.list)
            e->setLookup(row.lookup.list, row.lookup.keyField, row.lookup.listField);
        e->setNameField(row.lookup.nameField);
        e->bind(buffer_, row.field);
        return e;
    }
    case EditorKind::Date: {
        auto *e = new DBDateEdit(container);
        e->bind(buffer_, row.field);
        return e;
    }
    case EditorKind::Check: {
        auto *e = new DBCheckBox(container);
        e->bind(buffer_, row.field);
        return e;
    }
    }
    // Each kind returns from its own case. A new EditorKind needs one too, because reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
}

void FieldLayout::addRows(QWidget *container, const QList<FieldRow> &rows)
{
    for (const FieldRow &row : rows) {
        // A column without an entry in columnLeft falls back to the first column's x, or to 0 if
        // the list is empty.
        const int left = style_.columnLeft.value(row.column, style_.columnLeft.value(0));
        // With top 10 and rowPitch 30, row 3 stands at y 100; a taller editor does not push later
        // rows down.
        const int y = style_.top + row.row * style_.rowPitch;
        const int height = row.height > 0 ? row.height : style_.editorHeight;

        auto *label = new QLabel(row.label, container);
        label->setObjectName(row.labelName.isEmpty() ? u"Lab_"_s + row.name : row.labelName);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (style_.labelFont != QFont())
            label->setFont(style_.labelFont);
        if (row.required && style_.colourRequired) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, style_.requiredColour);
            label->setPalette(p);
        }
        // The label keeps the standard editor height even when the row sets its own, so beside a
        // tall memo it stays level with the top.
        label->setGeometry(left, y, style_.labelWidth, style_.editorHeight);

        QWidget *editor = makeEditor(container, row);
        editor->setObjectName(row.name);
        int width = row.width > 0 ? row.width : style_.editorWidth;
        if (!row.buttonName.isEmpty())
            width = std::min(width, buttonRoom(row.column, left + style_.editorOffset));
        editor->setGeometry(left + style_.editorOffset, y, width, height);
        label->setBuddy(editor);
        // An explicit hide() is needed, or the widgets would appear together with their container.
        if (row.hidden) {
            label->hide();
            editor->hide();
        }
        editors_.append(editor);
        byName_.insert(row.name, editor);
        labels_.insert(row.name, label);

        if (!row.buttonName.isEmpty()) {
            auto *b = new QToolButton(container);
            b->setObjectName(row.buttonName);
            b->setToolTip(row.buttonHint);
            b->setAccessibleName(row.buttonHint);
            b->setIcon(container->style()->standardIcon(QStyle::SP_FileDialogContentsView));
            b->setAutoRaise(true);
            // Clicking the button leaves the focus in the editor.
            b->setFocusPolicy(Qt::NoFocus);
            // QRect::right() is x + width - 1, so + 2 leaves one free pixel: an editor at x 94,
            // 150 wide, gives 245. A 20-pixel button beside a 23-pixel editor sits 1 pixel lower.
            b->setGeometry(editor->geometry().right() + 2, y + (style_.editorHeight - style_.buttonSize) / 2,
                           style_.buttonSize, style_.buttonSize);
            if (row.hidden)
                b->hide();
            buttons_.insert(row.buttonName, b);
            buttonOf_.insert(row.name, row.buttonName);
            columnOf_.insert(row.name, row.column);
        }
    }
}

QWidget *FieldLayout::editor(const QString &name) const
{
    return byName_.value(name);
}

QLabel *FieldLayout::label(const QString &name) const
{
    return labels_.value(name);
}

QToolButton *FieldLayout::button(const QString &name) const
{
    return buttons_.value(name);
}

QList<QWidget *> FieldLayout::editors() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &e : editors_)
        if (e)
            out << e;
    return out;
}

EnterChain *FieldLayout::chain(const QStringList &order, bool loop)
{
    QList<QWidget *> editors;
    if (order.isEmpty()) {
        editors = this->editors();
    } else {
        for (const QString &name : order)
            if (QWidget *e = editor(name))
                editors << e;
    }
    // The chain is rebuilt from scratch: links or actions added to the old one are lost, and
    // pointers returned earlier become invalid.
    delete chain_;
    chain_ = new EnterChain(window_);
    chain_->sequence(editors);
    // A lone editor is not linked to itself.
    if (loop && editors.size() > 1)
        chain_->link(editors.last(), editors.first());
    if (style_.colourFocus)
        chain_->colourFocus(style_.focusColour);
    return chain_;
}

int FieldLayout::buttonRoom(int column, int editorLeft) const
{
    // The editor and its button end before the next column's label begins.
    if (column + 1 >= style_.columnLeft.size())
        return std::numeric_limits<int>::max();
    constexpr int Gap = 4;
    // With the next column at 300, a 20-pixel button and the editor at 94, the room is 181: the
    // button then covers 276 to 295, leaving 4 pixels before the label.
    return style_.columnLeft[column + 1] - Gap - style_.buttonSize - 1 - editorLeft;
}

void FieldLayout::setEditorWidths(int w)
{
    for (auto it = byName_.cbegin(); it != byName_.cend(); ++it) {
        QWidget *e = it.value();
        if (!e)
            continue;
        // Editors without a button yield an empty name here, under which no button is stored, so
        // `b` is null.
        QToolButton *b = buttons_.value(buttonOf_.value(it.key()));
        int width = w;
        if (b)
            width = std::min(w, buttonRoom(columnOf_.value(it.key()), e->x()));
        e->resize(width, e->height());
        // Same one-pixel gap as in addRows(); keep the two in step.
        if (b)
            b->move(e->x() + width + 1, b->y());
    }
}

} // namespace mv

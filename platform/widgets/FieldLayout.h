#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QToolButton;
class QWidget;

namespace mv {

class DataSet;
class EnterChain;

// The kinds of data-aware editor a field row can make.
enum class EditorKind {
    Text,         // DBTextEdit
    Memo,         // DBMemo
    Combo,        // DBComboBox over fixed items, typing allowed
    Lookup,       // DBLookupComboBox that only picks from its list
    LookupTyping, // DBLookupComboBox that also takes typing to search its list
    Date,         // DBDateEdit
    Check,        // DBCheckBox
};

// The list a lookup editor shows: the rows of `list`, storing `keyField`, showing `listField`;
// `nameField` (when named) is the buffer field that keeps the chosen row's name beside its key.
struct LookupList {
    DataSet *list = nullptr;
    QString keyField;
    QString listField;
    QString nameField;
};

// One labelled editor of a form, stated as data.
struct FieldRow {
    QString name;       // objectName of the editor
    QString field;      // field of the buffer it edits
    QString label;      // caption of its label
    EditorKind kind = EditorKind::Text;
    bool required = false; // blue label
    int width = 0;      // pixels; 0 takes the layout's editor width
    int column = 0;     // the layout column it stands in
    int row = 0;        // the row within that column
    int height = 0;     // pixels; 0 takes the layout's editor height
    int maxLength = 0;  // characters a text or memo takes; 0 leaves the field's size
    QStringList items;  // the fixed items of a combo
    LookupList lookup;  // the list of a lookup
    bool hidden = false;
    QString labelName;  // objectName of the label; empty: "Lab_" + name
    QString buttonName; // a chooser button right of the editor, when named
    QString buttonHint;
};

// Geometry and looks of a field layout: where the labels and editors of each column stand.
struct FieldLayoutStyle {
    QList<int> columnLeft{0}; // x of each column's label
    int top = 0;              // y of the first row
    int rowPitch = 30;
    int labelWidth = 82;
    int editorOffset = 94;    // editor's x from its column's left
    int editorWidth = 150;
    int editorHeight = 23;
    int buttonSize = 20;
    QColor requiredColour = QColor(0, 0, 255);
    QFont labelFont;          // default: the window's font
    bool colourRequired = true;
    bool colourFocus = true;
    QColor focusColour = QColor(255, 255, 0);
};

// Builds a form's labelled editors from rows of FieldRow: a right-aligned label (the editor's
// buddy, blue when required) and a data-aware editor bound to the buffer, placed by column and
// row; then the Enter chain through them and the focus colour. A window states its fields as data
// and keeps the editors by name.
class FieldLayout : public QObject {
    Q_OBJECT
public:
    FieldLayout(QWidget *window, DataSet *buffer, FieldLayoutStyle style = {});

    // Makes the rows' labels and editors inside `container` (the window itself or a panel).
    void addRows(QWidget *container, const QList<FieldRow> &rows);

    QWidget *editor(const QString &name) const;
    template <class T>
    T *editorAs(const QString &name) const { return qobject_cast<T *>(editor(name)); }
    QLabel *label(const QString &name) const;
    QToolButton *button(const QString &name) const;
    // The editors in the order their rows were given.
    QList<QWidget *> editors() const;

    // The Enter chain: through `order` (editor names; all editors in row order when empty),
    // from the last back to the first when `loop`. Disabled and hidden editors are passed over.
    EnterChain *chain(const QStringList &order = {}, bool loop = false);
    EnterChain *enterChain() const { return chain_; }

    // Gives every editor (hidden ones too) the width `w` and moves the chooser buttons beside them.
    void setEditorWidths(int w);

private:
    QWidget *makeEditor(QWidget *container, const FieldRow &row);
    // The widest an editor at `editorLeft` in `column` can be with its chooser button beside it.
    int buttonRoom(int column, int editorLeft) const;

    QWidget *window_;
    DataSet *buffer_;
    FieldLayoutStyle style_;
    QList<QPointer<QWidget>> editors_;
    QHash<QString, QPointer<QWidget>> byName_;
    QHash<QString, QPointer<QLabel>> labels_;
    QHash<QString, QPointer<QToolButton>> buttons_;
    QHash<QString, QString> buttonOf_; // editor name -> button name
    QHash<QString, int> columnOf_;     // editor name -> its column, for editors with a button
    EnterChain *chain_ = nullptr;
};

} // namespace mv

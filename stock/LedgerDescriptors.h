#pragma once

#include "engine/LedgerTables.h"
#include "reference/PartyKinds.h"

#include <QList>
#include <QString>

// The three arrangements of the header page.
enum class HeaderLayout { A, B, C };

// What a header editor edits and which list a lookup combo shows.
enum class HeaderEditor { Text, Date, TypeCombo, WareHouseCombo, BalanceModeCombo, PartyCombo };

// One labelled editor of the header page.
struct HeaderField {
    QString editor;  // objectName of the editor
    QString label;   // caption of its label
    QString field;   // column of the header it edits
    HeaderEditor kind = HeaderEditor::Text;
    int size = 0;    // characters a text editor takes
    int panel = 0;   // 0 left, 1 middle, 2 right
    int row = 0;     // 0-based, 30 pixels apart
    bool required = false; // blue label
    bool hidden = false;
};

// One link of the Enter chain: from an editor to the next, or to `fallback` when the next is
// disabled by the lines lock.
struct EnterStep {
    QString from;
    QString to;
    QString fallback;
};

// One column of the voucher list.
struct LedgerColumn {
    QString field;
    QString title;
    int width = 0;
    bool sortable = true;
    bool visible = true;
};

// What sets one ledger's window apart from the other five: its tables (TaiZhangTables), and
// its captions, editors, lists, messages and party picker.
struct TaiZhangDescriptor : TaiZhangTables {
    QString formName;       // objectName of the window
    QString caption;        // window caption, also the subject of the page captions
    QString typeListName;   // objectName of the type list dataset
    PartyKind party;
    QString partyListName;  // objectName of the party list dataset
    QString (*chooseParty)(const QString &unitName) = nullptr;
    bool customerContact = false; // copies the customer's contact into the header
    bool lockParty = false;       // party combo and button locked while the voucher has lines
    HeaderLayout layout = HeaderLayout::A;
    QString enterVoucherFirst;
    QString addHint;              // hint of the add button (empty: none)
    QString deleteHint;
    QString lineTab;              // caption of the line grid's page
    // Messages.
    QString typeMissing;
    QString partyMissing;
    QString deleteBefore;
    QString deleteAfter;
    QString pendingLines;
    QString menuAdd;
    QString menuDelete;
    // Editor names that differ between the ledgers.
    QString typeEditor;
    QString dateEditor;
    QString partyEditor;
    QString partyButton;
    QList<HeaderField> fields;
    QList<EnterStep> enterChain;
    QList<LedgerColumn> columns;
};

const QList<TaiZhangDescriptor> &TaiZhangDescriptors();
const TaiZhangDescriptor &TaiZhangDescriptorOf(TaiZhangKind kind);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of party kept in the two party tables and told apart there by OwnerType.
enum class PartyKind { GongYingShang, ManuFacturer, ProductionDept, Customer, PeasantInfo };

// Columns every party table has.
inline const QString PartyNameField = QStringLiteral("UnitName");
inline const QString PartyNumberField = QStringLiteral("UnitNum");

// One kind of party as the catalogue editors, the pickers and the vouchers see it: where its
// rows are, and how their names and numbers are kept apart within the kind.
struct PartyKindInfo {
    PartyKind kind;
    QString table;
    QString keyField;
    int ownerType = 0;
    QString emptyNameMessage;   // a row without a name
    QString nameTakenMessage;   // another row of the kind has the name
    QString numberTakenMessage; // another row of the kind has the number

    // Every row of the kind, by name.
    QString listSql() const;
    // The two lines of the query finding a row of the kind with the name (:UnitName) / number (:UnitNum).
    QStringList nameCheckSql() const;
    QStringList numberCheckSql() const;
};

const QList<PartyKindInfo> &PartyKinds();
const PartyKindInfo &PartyKindOf(PartyKind kind);

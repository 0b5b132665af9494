#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A settings file of sections and key=value lines, read as the settings file of this program is
// meant to be read: section and key names in any letter case, values as they stand after the
// first "=" (only the blanks around them dropped: no escapes, quotes or lists), lines starting
// with ";" or "#" are comments. Written back in the same form, so that what it writes it reads.
class IniFile {
public:
    // Reads the file; false when it cannot be read, is not text (UTF-8) or has a section name
    // without its "]". Other lines that are none of the above are skipped and listed in
    // problems().
    bool load(const QString &path);
    // Writes every section and key into the file (made by the caller with the mode it needs);
    // false on any write error.
    bool save(const QString &path) const;

    // Empty text for a missing key; `found` tells the two apart.
    QString value(const QString &section, const QString &key, bool *found = nullptr) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // What load() could not use, one text per line ("line 3: ...").
    const QStringList &problems() const { return problems_; }

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section *section(const QString &name);
    const Section *section(const QString &name) const;

    QList<Section> sections_;
    QStringList problems_;
};

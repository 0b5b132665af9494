/*
 * Reads sectioned key=value text into memory, looks values up and writes the whole back. load()
 * fills sections_, an ordered list that section() searches without regard to letter case; value()
 * and setValue() work on it and save() writes it in list order. Comments, skipped lines and
 * repeated keys are not stored, so a saved file no longer has them.
 */
#include "IniFile.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

// The pointer leads into sections_, so appending a section can invalidate it; load() and
// setValue() take a new one after each append.
IniFile::Section *IniFile::section(const QString &name)
{
    for (Section &s : sections_) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const IniFile::Section *IniFile::section(const QString &name) const
{
    return const_cast<IniFile *>(this)->section(name);
}

bool IniFile::load(const QString &path)
{
    // The old contents go before the file is opened, so a failed load keeps none of them. After an
    // unclosed section name, the sections read up to that line remain.
    sections_.clear();
    problems_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        problems_ << f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        problems_ << f.errorString();
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // U+0000 is valid UTF-8, so the decoder's error flag would not catch it.
    if (utf8.hasError() || text.contains(QChar(u'\0'))) {
        problems_ << u"not a text file (UTF-8)"_s;
        return false;
    }
    // A byte order mark left in front would hide the "[" of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    Section *current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also drops the "\r" that a CRLF file leaves after the split.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close < 0) {
                // Every key after it would land in the wrong section: the file is not usable.
                problems_ << u"line %1: unclosed section name: %2"_s.arg(i + 1).arg(line);
                return false;
            }
            const QString name = line.mid(1, close - 1).trimmed();
            // A section name met again continues the first section of that name, so their keys are
            // merged.
            current = section(name);
            if (!current) {
                sections_.append({name, {}});
                current = &sections_.last();
            }
            continue;
        }
        // eq is -1 without a "=" and 0 for an empty key; both are skipped. "a=b=c" is split at the
        // first "=" into "a" and "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || !current) {
            problems_ << (current ? u"line %1: no key=value: %2"_s : u"line %1: outside any section: %2"_s)
                             .arg(i + 1)
                             .arg(line);
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool known = false;
        for (auto &entry : current->entries) {
            // The first of two lines with one key counts, as for the platform's reader.
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                known = true;
                break;
            }
        }
        if (!known)
            current->entries.append({key, value});
    }
    return true;
}

bool IniFile::save(const QString &path) const
{
    QString text;
    for (const Section &s : sections_) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + s.name + u"]\n"_s;
        for (const auto &entry : s.entries)
            text += entry.first + u'=' + entry.second + u'\n';
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    // write() may only fill the buffer, so a full disk can show first in flush().
    return f.write(bytes) == bytes.size() && f.flush();
}

QString IniFile::value(const QString &sectionName, const QString &key, bool *found) const
{
    if (found)
        *found = false;
    const Section *s = section(sectionName);
    if (!s)
        return {};
    for (const auto &entry : s->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return entry.second;
        }
    }
    return {};
}

void IniFile::setValue(const QString &sectionName, const QString &key, const QString &value)
{
    Section *s = section(sectionName);
    if (!s) {
        sections_.append({sectionName, {}});
        s = &sections_.last();
    }
    // An existing key keeps its place and its spelling; only the value changes.
    for (auto &entry : s->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    s->entries.append({key, value});
}

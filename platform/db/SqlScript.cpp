/*
 * Cuts a script into single statements with one scan over its characters, then executes them in
 * order on one connection. The file is read and split completely before the transaction opens, and
 * the commit is reached only when no statement has thrown.
 */
#include "SqlScript.h"

#include "Connection.h"

#include <QFile>

namespace mv {

using namespace Qt::StringLiterals;

QStringList splitSqlScript(const QString &s)
{
    QStringList out;
    QString cur;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        // The newline put in place of the comment keeps the words on either side apart.
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            cur += u'\n';
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // Quoted text is copied whole, so a ";" or "--" inside it has no effect. A doubled quote,
        // as in 'it''s', simply reads as two quoted runs side by side.
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i++;
            while (i < n && s[i] != c)
                ++i;
            cur += QStringView(s).mid(start, i - start + 1);
            continue;
        }
        // The closing tag must equal the opening one, so $a$ may contain $b$. A "$1" has no second
        // "$" and is copied as ordinary text.
        if (c == u'$') {
            // $tag$ ... $tag$
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            if (j < n && s[j] == u'$') {
                const QString tag = s.mid(i, j - i + 1);
                const qsizetype end = s.indexOf(tag, j + 1);
                const qsizetype stop = end < 0 ? n : end + tag.size();
                cur += QStringView(s).mid(i, stop - i);
                i = stop - 1;
                continue;
            }
        }
        if (c == u';') {
            const QString t = cur.trimmed();
            if (!t.isEmpty())
                out << t;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last statement needs no closing ";".
    const QString t = cur.trimmed();
    if (!t.isEmpty())
        out << t;
    return out;
}

void runSqlScriptFile(Connection &connection, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other, u"无法读取文件：%1"_s.arg(path));
    const QStringList statements = splitSqlScript(QString::fromUtf8(f.readAll()));
    Transaction t(connection);
    for (const QString &st : statements)
        connection.execRaw(st);
    t.commit();
}

} // namespace mv

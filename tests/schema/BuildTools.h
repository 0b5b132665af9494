#pragma once

// The build's own tools (tools/makedb, tools/balancegen), run as the build runs them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace mvtest {

// The build folder: the suites' template lies in its tests/template.
inline QString buildPath()
{
    QDir build = QFileInfo(QStringLiteral(MARVESTA_TEMPLATE_DB)).absoluteDir();
    build.cdUp();
    build.cdUp();
    return build.path();
}

inline QString toolPath(const QString &tool)
{
    return buildPath() + QStringLiteral("/tools/") + tool;
}

struct ToolRun {
    int exitCode;
    QString errors;
};

inline ToolRun runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(toolPath(tool), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, tool + QStringLiteral(" did not finish")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace mvtest

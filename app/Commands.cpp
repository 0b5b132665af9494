/*
 * Keeps one map from command name to opener for the whole program; registering a name again
 * replaces its opener, and an unknown name yields an empty function.
 */
#include "Commands.h"

#include <QHash>

namespace {
QHash<QString, CommandOpener> &openers()
{
    // Built on first use, so registrations made during start-up find it ready whatever the order
    // of initialisation.
    static QHash<QString, CommandOpener> map;
    return map;
}
} // namespace

void RegisterCommandOpener(const QString &commandName, CommandOpener opener)
{
    openers().insert(commandName, std::move(opener));
}

CommandOpener FindCommandOpener(const QString &commandName)
{
    return openers().value(commandName);
}

bool HasCommandOpener(const QString &commandName)
{
    return openers().contains(commandName);
}

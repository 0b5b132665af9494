/*
 * Keeps one QPointer for each exact class in a map built on first use, so a destroyed window reads
 * as null and entering another window replaces the earlier entry.
 */
#include "OpenWindows.h"

#include <QPointer>
#include <typeindex>
#include <unordered_map>

namespace {

std::unordered_map<std::type_index, QPointer<QObject>> &registry()
{
    static std::unordered_map<std::type_index, QPointer<QObject>> windows;
    return windows;
}

} // namespace

QObject *OpenWindows::find(const std::type_info &type)
{
    const auto it = registry().find(std::type_index(type));
    return it == registry().end() ? nullptr : it->second.data();
}

void OpenWindows::enter(const std::type_info &type, QObject *window)
{
    registry()[std::type_index(type)] = window;
}

/*
 * Helpers that assemble luaL_Reg tables by name. Both walk a table entry by entry until they find
 * the name or reach the terminator with a null name.
 */
#include "gui/Gui_ScriptBinding.h"

#include <algorithm>
#include <cstring>

namespace GUI::Script {

namespace {

bool Named(const luaL_Reg& entry, const char* name) { return std::strcmp(entry.name, name) == 0; }

} // namespace

luaL_Reg Method(const luaL_Reg* table, const char* name)
{
    // If the name is absent, the terminator entry, with a null name, is returned.
    while (table->name != nullptr && !Named(*table, name)) {
        ++table;
    }
    return *table;
}

std::vector<luaL_Reg> ExtendTable(std::initializer_list<luaL_Reg> own, const luaL_Reg* base, const char* first,
                                  const char* last, std::initializer_list<const char*> excluded)
{
    std::vector<luaL_Reg> table(own);
    const luaL_Reg* entry = base;
    // If first is absent, the walk ends at the terminator and no base entries are copied.
    while (entry->name != nullptr && !Named(*entry, first)) {
        ++entry;
    }
    for (; entry->name != nullptr; ++entry) {
        const bool skipped = std::any_of(excluded.begin(), excluded.end(),
                                         [entry](const char* name) { return Named(*entry, name); });
        if (!skipped) {
            table.push_back(*entry);
        }
        // Last is tested after the copy, so it is included unless it is excluded; if last is
        // absent, copying runs to the end of base.
        if (Named(*entry, last)) {
            break;
        }
    }
    // Callers hand the table to Lua, which needs this terminator.
    table.push_back({nullptr, nullptr});
    return table;
}

} // namespace GUI::Script

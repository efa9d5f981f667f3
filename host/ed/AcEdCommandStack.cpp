/*
 * Keeps the registered commands in groups and finds them by global or local name. Adding checks
 * its arguments and looks for duplicates before it changes anything, so a refused call leaves the
 * stack as it was. Lookups walk the groups backwards, which is how a later group hides an earlier
 * one, and removing the later group brings the earlier command back. The stack owns its commands:
 * pointers handed out stay good while others are added, and end with the command's removal.
 */
#include "host/ed/AcEdCommandStack.h"

#include <algorithm>

#include "host/db/AcDbCaseFold.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
// The name without the "_" and "." prefixes, in either order.
std::wstring_view bareName(const wchar_t* name)
{
    // Null becomes an empty name. The view points into the caller's text, so it must not outlive
    // it.
    std::wstring_view bare = name ? name : L"";
    for (int i = 0; i < 2 && !bare.empty() && (bare.front() == L'_' || bare.front() == L'.'); ++i)
        bare.remove_prefix(1);
    return bare;
}

bool isCommandName(const wchar_t* name)
{
    if (name == nullptr || *name == L'\0')
        return false;
    return std::wstring_view(name).find_first_of(L" \t\r\n") == std::wstring_view::npos;
}
} // namespace

AcEdCommandStack::Group* AcEdCommandStack::findGroup(const wchar_t* name)
{
    for (auto& group : m_groups)
        if (acdbNamesEqual(group->name, name))
            return group.get();
    return nullptr;
}

bool AcEdCommandStack::hasGroup(const wchar_t* groupName) const
{
    return groupName && const_cast<AcEdCommandStack*>(this)->findGroup(groupName) != nullptr;
}

Acad::ErrorStatus AcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                               const wchar_t* localName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr function, AcEdUIContext*,
                                               int functionCode, HINSTANCE resourceHandle,
                                               AcEdCommand** commandPtr)
{
    // Cleared first, so that the caller holds null after each of the error returns below.
    if (commandPtr != nullptr)
        *commandPtr = nullptr;
    if (!isCommandName(groupName) || !isCommandName(globalName) || !isCommandName(localName) ||
        function == nullptr)
        return Acad::eInvalidInput;
    // Duplicates are refused within one group only; another group may use the same name. Either
    // name clashing is enough, since a lookup by that name could reach just one of the two.
    Group* group = findGroup(groupName);
    if (group != nullptr)
        for (const auto& command : group->commands)
            if (acdbNamesEqual(command->m_global, globalName) ||
                acdbNamesEqual(command->m_local, localName))
                return Acad::eDuplicateKey;
    // Made only after all checks have passed, so a refused command leaves no empty group behind. A
    // new group goes last and is therefore searched first.
    if (group == nullptr)
    {
        m_groups.push_back(std::make_unique<Group>());
        group = m_groups.back().get();
        group->name = groupName;
    }
    auto command = std::make_unique<AcEdCommand>();
    command->m_group = group->name;
    command->m_global = globalName;
    command->m_local = localName;
    command->m_flags = commandFlags;
    command->m_function = function;
    command->m_code = functionCode;
    command->m_resource = resourceHandle;
    if (commandPtr != nullptr)
        *commandPtr = command.get();
    // Moving the owning pointer leaves the command where it is, so the address already given to
    // the caller stays right, also when the vector grows later.
    group->commands.push_back(std::move(command));
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const wchar_t* groupName, const wchar_t* globalName)
{
    Group* group = groupName ? findGroup(groupName) : nullptr;
    if (group == nullptr)
        return Acad::eKeyNotFound;
    // A null name becomes empty and matches nothing, as addCommand() takes no empty names. A group
    // that loses its last command stays, with its place in the search order.
    const std::size_t removed =
        std::erase_if(group->commands, [&](const auto& command)
                      { return acdbNamesEqual(command->m_global, bareName(globalName)); });
    return removed ? Acad::eOk : Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const wchar_t* groupName)
{
    const std::size_t removed =
        std::erase_if(m_groups, [&](const auto& group)
                      { return groupName && acdbNamesEqual(group->name, groupName); });
    return removed ? Acad::eOk : Acad::eKeyNotFound;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const wchar_t* name, bool globalFlag) const
{
    const std::wstring_view bare = bareName(name);
    if (bare.empty())
        return nullptr;
    // With LINE in group A and then in group B, B's is returned. The "." prefix has no effect here
    // beyond being taken off; the command processor acts on it.
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group)
        for (const auto& command : (*group)->commands)
            if (acdbNamesEqual(globalFlag ? command->m_global : command->m_local, bare))
                return command.get();
    return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const wchar_t* name) const
{
    return lookupCmd(name, true);
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const wchar_t* name) const
{
    return lookupCmd(name, false);
}

std::vector<const AcEdCommand*> AcEdCommandStack::commands() const
{
    std::vector<const AcEdCommand*> all;
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group)
        for (const auto& command : (*group)->commands)
            all.push_back(command.get());
    return all;
}

AcEdCommandStack* acedRegCmdsObject()
{
    AcRxDictionary* registry = acrxSysRegistry();
    // The registry is asked on each call, so everyone shares the stack entered there. An entry of
    // another type gives null and is not replaced.
    if (AcRxObject* entry = registry->at(ACRX_COMMAND_DOCK))
        return dynamic_cast<AcEdCommandStack*>(entry);
    auto* stack = new AcEdCommandStack;
    registry->atPut(ACRX_COMMAND_DOCK, stack);
    return stack;
}

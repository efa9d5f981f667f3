#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/rx/AcRxObject.h"
#include "host/rx/AcadStatus.h"
#include "host/rx/Adesk.h"
#include "host/win/WinTypes.h"

class AcEdUIContext;

using AcRxFunctionPtr = void (*)();

// Command flags: modal, run only at the Command prompt (the only kind this host has).
inline constexpr Adesk::Int32 ACRX_CMD_MODAL = 0x0000;
inline constexpr Adesk::Int32 ACRX_CMD_TRANSPARENT = 0x0001;

// One registered command.
class AcEdCommand
{
  public:
    const wchar_t* globalName() const { return m_global.c_str(); }
    const wchar_t* localName() const { return m_local.c_str(); }
    const wchar_t* groupName() const { return m_group.c_str(); }
    Adesk::Int32 commandFlags() const { return m_flags; }
    AcRxFunctionPtr functionAddr() const { return m_function; }
    int functionCode() const { return m_code; }
    HINSTANCE resourceHandle() const { return m_resource; }

  private:
    friend class AcEdCommandStack;
    std::wstring m_group;
    std::wstring m_global;
    std::wstring m_local;
    Adesk::Int32 m_flags = 0;
    AcRxFunctionPtr m_function = nullptr;
    int m_code = -1;
    HINSTANCE m_resource = nullptr;
};

// The registered commands by group, reached through the system registry entry
// "ACAD_REGISTERED_COMMANDS" (acedRegCmds). Groups are searched from the one added last, so a
// later group's command of the same name hides an earlier one. Names compare without regard to
// case; a leading "_" (the global name whatever the language) and "." (the built-in command
// even if redefined) are taken off before a lookup.
class AcEdCommandStack : public AcRxObject
{
  public:
    // Adds a command to `groupName` (the group is made when missing). eInvalidInput for a missing
    // group, name or function, or a name with blanks; eDuplicateKey when the group has a command
    // of that global or local name. `commandPtr`, when given, receives the new command.
    Acad::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                 const wchar_t* localName, Adesk::Int32 commandFlags,
                                 AcRxFunctionPtr function, AcEdUIContext* uiContext = nullptr,
                                 int functionCode = -1, HINSTANCE resourceHandle = nullptr,
                                 AcEdCommand** commandPtr = nullptr);
    // eOk, or eKeyNotFound when there is no such group or command.
    Acad::ErrorStatus removeCmd(const wchar_t* groupName, const wchar_t* globalName);
    Acad::ErrorStatus removeGroup(const wchar_t* groupName);

    AcEdCommand* lookupGlobalCmd(const wchar_t* name) const;
    AcEdCommand* lookupLocalCmd(const wchar_t* name) const;
    // By global or local name.
    AcEdCommand* lookupCmd(const wchar_t* name, bool globalFlag) const;

    // Host-internal: every command, the latest group first.
    std::vector<const AcEdCommand*> commands() const;
    bool hasGroup(const wchar_t* groupName) const;

  private:
    struct Group
    {
        std::wstring name;
        std::vector<std::unique_ptr<AcEdCommand>> commands;
    };
    Group* findGroup(const wchar_t* name);
    std::vector<std::unique_ptr<Group>> m_groups; // latest last
};

#define ACRX_COMMAND_DOCK L"ACAD_REGISTERED_COMMANDS"

// The command stack of the system registry (made on first use).
AcEdCommandStack* acedRegCmdsObject();
#define acedRegCmds acedRegCmdsObject()

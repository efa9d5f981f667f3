#pragma once
#include <string>
#include <vector>

// The menus loaded into the host, by menu group.
//
// A menu file is a small XML text:
//   <menu group="LUMORA">
//     <pulldown name="Lumora">
//       <item command="lumora" label="Export..." help="Exports the selected objects"/>
//     </pulldown>
//   </menu>
// Loading reads the group name and every item (attributes in double quotes, the entities &amp;
// &lt; &gt; &quot; &apos; decoded); a file without a group, or a group loaded already, is refused.
class AcEdMenuGroups
{
  public:
    struct Item
    {
        std::wstring command;
        std::wstring label;
        std::wstring help;
    };
    struct Group
    {
        std::wstring name;
        std::wstring path;
        std::wstring pulldown;
        std::vector<Item> items;
    };

    static AcEdMenuGroups& instance();

    // False, with a one-line reason in `error`, when the file cannot be read or loaded.
    bool load(const std::wstring& path, std::string& error);
    // False when no group of that name (case ignored) is loaded.
    bool unload(const std::wstring& group);
    const Group* find(const std::wstring& group) const;
    const std::vector<Group>& groups() const { return m_groups; }

    // Reads a menu text; false, with the reason, when it is no menu.
    static bool parse(const std::string& text, Group& group, std::string& error);

  private:
    std::vector<Group> m_groups;
};

// Whether the menu group `groupName` is loaded (case ignored).
bool acedIsMenuGroupLoaded(const wchar_t* groupName);

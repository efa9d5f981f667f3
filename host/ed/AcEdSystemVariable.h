#pragma once
#include <optional>
#include <string>
#include <variant>

// Host-internal: the table behind acedGetVar and acedSetVar.
//
// A value is a short or a text. Each variable knows its own type, how to read its value (nothing
// when it cannot be read now, for instance a drawing variable without a working drawing) and
// whether and how it may be set.
using AcEdSystemValue = std::variant<short, std::wstring>;

class AcEdSystemVariable
{
  public:
    // The variable of that name (case ignored), or null.
    static const AcEdSystemVariable* find(const wchar_t* name);

    using Reader = std::optional<AcEdSystemValue> (*)();
    // Stores an accepted value; false when the variable refuses it.
    using Writer = bool (*)(const AcEdSystemValue& value);

    const wchar_t* name;
    bool isText;
    Reader read;
    Writer write; // null: read-only
};

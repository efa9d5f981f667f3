#include "host/db/AcDbUnknownEntity.h"

#include <mutex>
#include <set>

#include "host/rx/AcRxDictionary.h"

namespace
{
constexpr std::size_t kMaxClassName = 255;

// Class names come from drawing files; only a plain identifier may enter the class dictionary.
bool isPlainIdentifier(const std::wstring& name)
{
    if (name.empty() || name.size() > kMaxClassName)
        return false;
    for (wchar_t c : name)
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
              c == L'_'))
            return false;
    return !(name[0] >= L'0' && name[0] <= L'9');
}

// The classes made here for unknown kinds. Only these may be reported: a class that another part
// registered stands for a C++ type, and its cast() would then take this object for one.
std::mutex g_madeMutex;
std::set<const AcRxClass*> g_made;

AcRxClass* classForUnknownKind(const std::wstring& className, const std::wstring& dxfName)
{
    std::lock_guard<std::mutex> lock(g_madeMutex);
    AcRxClass* named = acdbClassDescriptor(className.c_str());
    if (named == nullptr)
    {
        named =
            newAcRxClass(className.c_str(), L"AcDbEntity", 0, nullptr, dxfName.c_str(), nullptr);
        g_made.insert(named);
    }
    return g_made.count(named) != 0 ? named : nullptr;
}
} // namespace

AcDbUnknownEntity::AcDbUnknownEntity(const wchar_t* className, const wchar_t* dxfName)
    : m_className(className ? className : L""), m_dxfName(dxfName ? dxfName : L"")
{
}

AcRxClass* AcDbUnknownEntity::desc()
{
    return acdbClassDescriptor(L"AcDbUnknownEntity");
}

AcDbUnknownEntity* AcDbUnknownEntity::cast(const AcRxObject* object)
{
    // The reported class varies per object, so the C++ type decides.
    return dynamic_cast<AcDbUnknownEntity*>(const_cast<AcRxObject*>(object));
}

AcRxClass* AcDbUnknownEntity::isA() const
{
    AcRxClass* named =
        isPlainIdentifier(m_className) ? classForUnknownKind(m_className, m_dxfName) : nullptr;
    return named != nullptr ? named : desc();
}

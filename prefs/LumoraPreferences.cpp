/*
 * Keeps the one settings object of the process and moves its values between the registry and
 * memory. registerService() creates the object with the constructor's defaults, load() lays the
 * stored values over them, and later registrations reuse it. unregisterService() takes one
 * dependency away at a time; when none is left it deletes the object, whose destructor calls
 * save(). The instance pointer and the destroyed flag, both static, decide what a lifecycle call
 * may do. The run-time class is separate from this: rxInit() registers a descriptor, on which
 * desc(), isA() and cast() rely.
 */
#include "prefs/LumoraPreferences.h"

#include <cstring>
#include <numbers>
#include <string>

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "host/rx/acrxAbort.h"
#include "prefs/PreferenceStore.h"
#include "prefs/SettingsTable.h"

AcRxClass* LumoraPreferences::gpDesc = nullptr;
LumoraPreferences* LumoraPreferences::m_pInstance = nullptr;
// Set when the service instance is destroyed and cleared, within this class, only by
// startModuleLoad(). While it is set, registering and unregistering abort.
bool LumoraPreferences::m_bWasAlreadyDestroyed = false;
const wchar_t* const LumoraPreferences::m_lpName = L"LumoraPreferences";

namespace
{
// The registry value of a stored setting, as the settings table names it.
const wchar_t* stored(SettingKey key)
{
    // load() and save() both take their names from here, so a value is read back under the name it
    // was written with.
    return settingInfo(key).registryName;
}
} // namespace

// These defaults stand for every value that load() does not find or rejects. The crease angle is
// 60 degrees in radians, and the name flags 7 are 1 + 2 + 4: class, handle and layer, without
// block (8). The ground colour 0x38CE31 has red 0x31, green 0xCE and blue 0x38, since red is the
// low byte.
LumoraPreferences::LumoraPreferences()
    : m_entityPrefix(L"ACAD"), m_lastDir(), m_layerPrefix(L"ACAD"), m_flipYZ(false),
      m_includeHyperlinkInfo(true), m_isBackgroundEnabled(false), m_reuseMaterial(false),
      m_indentType(kIndentSpaces), m_compression(kNoCompression), m_indentSize(1),
      m_creaseAngle(std::numbers::pi / 3.0), m_transformationType(kTransformNone),
      m_scaleFactor(1.0), m_decimalPlaces(4), m_saveDefaultViewpoint(true),
      m_saveStandardViewpoints(false), m_saveViewsAsViewpoints(false), m_exportLines(false),
      m_exportFills(false), m_exportText(false), m_groundColor(0x38CE31), m_skyColor(0xD98362),
      m_defaultOptionsTab(0), m_entityNameFlags(7), m_modelNameType(kModelNameFromDrawing),
      m_customModelName(L"MODEL")
{
}

// A copy is a new service object: it carries the settings, not the original's dependencies.
LumoraPreferences::LumoraPreferences(const LumoraPreferences& other) : AcRxService()
{
    *this = other;
}

// Assigns the settings one by one and leaves the base class out, so the target keeps its own
// dependency count. A new setting must be added here too: the copy constructor relies on this list
// alone, and a number or flag left out would be indeterminate in a copy.
LumoraPreferences& LumoraPreferences::operator=(const LumoraPreferences& other)
{
    if (this == &other)
        return *this;
    m_entityPrefix = other.m_entityPrefix;
    m_lastDir = other.m_lastDir;
    m_layerPrefix = other.m_layerPrefix;
    m_flipYZ = other.m_flipYZ;
    m_includeHyperlinkInfo = other.m_includeHyperlinkInfo;
    m_isBackgroundEnabled = other.m_isBackgroundEnabled;
    m_reuseMaterial = other.m_reuseMaterial;
    m_indentType = other.m_indentType;
    m_compression = other.m_compression;
    m_indentSize = other.m_indentSize;
    m_creaseAngle = other.m_creaseAngle;
    m_transformationType = other.m_transformationType;
    m_scaleFactor = other.m_scaleFactor;
    m_decimalPlaces = other.m_decimalPlaces;
    m_saveDefaultViewpoint = other.m_saveDefaultViewpoint;
    m_saveStandardViewpoints = other.m_saveStandardViewpoints;
    m_saveViewsAsViewpoints = other.m_saveViewsAsViewpoints;
    m_exportLines = other.m_exportLines;
    m_exportFills = other.m_exportFills;
    m_exportText = other.m_exportText;
    m_groundColor = other.m_groundColor;
    m_skyColor = other.m_skyColor;
    m_defaultOptionsTab = other.m_defaultOptionsTab;
    m_entityNameFlags = other.m_entityNameFlags;
    m_modelNameType = other.m_modelNameType;
    m_customModelName = other.m_customModelName;
    return *this;
}

// Only the service instance saves and ends the service: a copy that a client made and deleted
// must neither overwrite the stored settings nor stop every later getInstance().
LumoraPreferences::~LumoraPreferences()
{
    // This comparison needs m_pInstance to be still set while the instance is being deleted, which
    // is why unregisterService() clears the pointer only after the delete.
    if (this != m_pInstance)
        return;
    save();
    m_bWasAlreadyDestroyed = true;
}

// Like the other text setters, takes null as the empty text, because a std::wstring must not be
// assigned a null pointer.
void LumoraPreferences::setEntityPrefix(const wchar_t* prefix)
{
    m_entityPrefix = prefix ? prefix : L"";
}
void LumoraPreferences::setLastDir(const wchar_t* folder)
{
    m_lastDir = folder ? folder : L"";
}
void LumoraPreferences::setLayerPrefix(const wchar_t* prefix)
{
    m_layerPrefix = prefix ? prefix : L"";
}
void LumoraPreferences::setCustomModelName(const wchar_t* name)
{
    m_customModelName = name ? name : L"";
}

Acad::ErrorStatus LumoraPreferences::registerService()
{
    if (m_bWasAlreadyDestroyed)
        acrx_abort(L"registerService(): Was already destroyed");

    // Without a service dictionary the call fails before an instance exists or a dependency is
    // counted, so a caller that gets this error has nothing to unregister.
    AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
    if (services == nullptr)
        return Acad::eNullObjectPointer;

    // One instance, whatever the dictionary says: when the entry went missing while the instance
    // lives (taken out by another module, or never entered for want of a dynamic linker), a new
    // instance would orphan the old one with its unsaved settings and its dependencies.
    if (m_pInstance == nullptr)
    {
        // The file or registry values are read only here, at creation. A later registration finds
        // the live instance and keeps its unsaved changes instead of loading over them.
        m_pInstance = new LumoraPreferences;
        m_pInstance->load();
    }
    // The name may be held by another object; the dictionary then keeps that entry and this
    // module still works with its own instance.
    if (!services->has(m_lpName))
        if (AcRxDynamicLinker* linker = acrxDynamicLinker)
            linker->registerService(m_lpName, m_pInstance);
    // Counted on each successful call, whether or not the instance is new, so every successful
    // registerService() needs its own unregisterService(). Two registrations and one
    // unregistration leave the service alive.
    m_pInstance->addDependency();
    return Acad::eOk;
}

void LumoraPreferences::startModuleLoad()
{
    // After an unload the pointer is null and the flag set, and registerService() would abort;
    // clearing the flag lets it create a new instance. With a live instance the flag stays as it
    // is.
    if (m_pInstance == nullptr)
        m_bWasAlreadyDestroyed = false;
}

void LumoraPreferences::unregisterService()
{
    if (m_bWasAlreadyDestroyed)
        acrx_abort(L"unRegisterService(): Was already destroyed");
    // Reached when nothing was ever registered, for instance after registerService() failed: there
    // is no dependency to take away.
    if (m_pInstance == nullptr)
        return;

    m_pInstance->removeDependency();
    if (!m_pInstance->unloadable())
        return;

    AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
    // The entry goes before the object does, so that the dictionary never holds a deleted service.
    // An entry of that name belonging to another object is left in place.
    if (services != nullptr && services->at(m_lpName) == m_pInstance)
        services->remove(m_lpName);

    // The destructor saves the settings and sets the destroyed flag. From here on, pointers from
    // getInstance() and from the text getters are invalid.
    delete m_pInstance;
    m_pInstance = nullptr;
}

LumoraPreferences* LumoraPreferences::getInstance()
{
    // The null check comes first, so after an ordinary unregistration the message is the one for a
    // null pointer; the second message needs an instance that is still set while the flag is.
    if (m_pInstance == nullptr)
        acrx_abort(L"getInstance(): Null pointer");
    if (m_bWasAlreadyDestroyed)
        acrx_abort(L"getInstance(): Was already destroyed");
    return m_pInstance;
}

AcRxClass* LumoraPreferences::desc()
{
    if (gpDesc != nullptr)
        return gpDesc;
    // Only a successful lookup is remembered. A null result is looked up again on the next call,
    // so a class registered later, even by another module, is still found.
    AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    gpDesc = classes ? AcRxClass::cast(classes->at(L"LumoraPreferences")) : nullptr;
    return gpDesc;
}

LumoraPreferences* LumoraPreferences::cast(const AcRxObject* object)
{
    if (object == nullptr)
        return nullptr;
    // An object of this class answers isA() through desc(), so before the class is registered even
    // a genuine instance casts to null.
    const AcRxClass* objectClass = object->isA();
    if (objectClass != nullptr && objectClass->isDerivedFrom(desc()))
        return const_cast<LumoraPreferences*>(static_cast<const LumoraPreferences*>(object));
    return nullptr;
}

void LumoraPreferences::rxInit()
{
    AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    if (gpDesc != nullptr && classes != nullptr)
    {
        // A descriptor still in the dictionary makes a repeated call do nothing. If the name now
        // leads to a different object, the host is stopped, and if the entry is gone, a new
        // descriptor is created below.
        if (AcRxObject* registered = classes->at(gpDesc->name()))
        {
            if (registered == gpDesc)
                return;
            acrx_abort(L"Class mismatch");
        }
    }
    gpDesc = newAcRxClass(L"LumoraPreferences", L"AcRxService", 0, nullptr, nullptr, nullptr);
}

AcRxClass* LumoraPreferences::isA() const
{
    return desc();
}

// Each reader call is given the member itself, which keeps its default when the value is missing
// or unusable, so one bad value does not affect the others.
void LumoraPreferences::load()
{
    PreferenceReader reader;
    if (!reader.isOpen())
        return;
    reader.readText(stored(SettingKey::kEntityPrefix), kLongTextBuffer, m_entityPrefix);
    reader.readText(stored(SettingKey::kLayerPrefix), kLongTextBuffer, m_layerPrefix);
    reader.readNumber(stored(SettingKey::kEntityNameFlags), m_entityNameFlags);
    reader.readFlag(stored(SettingKey::kIncludeHyperlinkInfo), m_includeHyperlinkInfo);
    reader.readNumber(stored(SettingKey::kIndentSize), m_indentSize);
    reader.readEnum(stored(SettingKey::kIndentType), m_indentType);
    // Only compression and decimal places have an upper limit. A stored compression of 3 leaves
    // the default 0, while a transformation type of 5 is kept as 5.
    reader.readEnumUpTo(stored(SettingKey::kCompression), 2, m_compression);
    reader.readDecimal(stored(SettingKey::kCreaseAngle), m_creaseAngle);
    reader.readFlag(stored(SettingKey::kFlipYZ), m_flipYZ);
    reader.readDecimal(stored(SettingKey::kScaleFactor), m_scaleFactor);
    reader.readEnum(stored(SettingKey::kTransformationType), m_transformationType);
    reader.readText(stored(SettingKey::kLastDir), kPathBuffer, m_lastDir);
    reader.readNumberUpTo(stored(SettingKey::kDecimalPlaces), 16, m_decimalPlaces);
    reader.readColor(stored(SettingKey::kGroundColor), m_groundColor);
    reader.readColor(stored(SettingKey::kSkyColor), m_skyColor);
    reader.readFlag(stored(SettingKey::kIsBackgroundEnabled), m_isBackgroundEnabled);
    reader.readFlag(stored(SettingKey::kReuseMaterial), m_reuseMaterial);
    reader.readFlag(stored(SettingKey::kSaveDefaultViewpoint), m_saveDefaultViewpoint);
    reader.readFlag(stored(SettingKey::kSaveStandardViewpoints), m_saveStandardViewpoints);
    reader.readFlag(stored(SettingKey::kSaveViewsAsViewpoints), m_saveViewsAsViewpoints);
    reader.readFlag(stored(SettingKey::kExportLines), m_exportLines);
    reader.readFlag(stored(SettingKey::kExportFills), m_exportFills);
    reader.readFlag(stored(SettingKey::kExportText), m_exportText);
    reader.readNumber(stored(SettingKey::kDefaultOptionsTab), m_defaultOptionsTab);
}

// Writes every stored setting, changed or not, so a value that load() rejected is replaced by the
// default in use. When the writer cannot open, the settings are dropped without an error.
void LumoraPreferences::save()
{
    PreferenceWriter writer;
    if (!writer.isOpen())
        return;
    writer.writeText(stored(SettingKey::kEntityPrefix), m_entityPrefix);
    writer.writeText(stored(SettingKey::kLayerPrefix), m_layerPrefix);
    // The cast keeps the bits of a negative number: -1 is written as 0xFFFFFFFF and is read back
    // as -1.
    writer.writeNumber(stored(SettingKey::kEntityNameFlags), static_cast<DWORD>(m_entityNameFlags));
    writer.writeNumber(stored(SettingKey::kIncludeHyperlinkInfo), m_includeHyperlinkInfo ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kIndentSize), static_cast<DWORD>(m_indentSize));
    writer.writeNumber(stored(SettingKey::kIndentType), static_cast<DWORD>(m_indentType));
    writer.writeNumber(stored(SettingKey::kCompression), static_cast<DWORD>(m_compression));
    writer.writeDecimal(stored(SettingKey::kCreaseAngle), m_creaseAngle);
    writer.writeNumber(stored(SettingKey::kFlipYZ), m_flipYZ ? 1 : 0);
    writer.writeDecimal(stored(SettingKey::kScaleFactor), m_scaleFactor);
    writer.writeNumber(stored(SettingKey::kTransformationType),
                       static_cast<DWORD>(m_transformationType));
    writer.writeText(stored(SettingKey::kLastDir), m_lastDir);
    writer.writeNumber(stored(SettingKey::kDecimalPlaces), static_cast<DWORD>(m_decimalPlaces));
    writer.writeNumber(stored(SettingKey::kGroundColor), static_cast<DWORD>(m_groundColor));
    writer.writeNumber(stored(SettingKey::kSkyColor), static_cast<DWORD>(m_skyColor));
    writer.writeNumber(stored(SettingKey::kIsBackgroundEnabled), m_isBackgroundEnabled ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kReuseMaterial), m_reuseMaterial ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kSaveDefaultViewpoint), m_saveDefaultViewpoint ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kSaveStandardViewpoints),
                       m_saveStandardViewpoints ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kSaveViewsAsViewpoints), m_saveViewsAsViewpoints ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kExportLines), m_exportLines ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kExportFills), m_exportFills ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kExportText), m_exportText ? 1 : 0);
    writer.writeNumber(stored(SettingKey::kDefaultOptionsTab),
                       static_cast<DWORD>(m_defaultOptionsTab));
}

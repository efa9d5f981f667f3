/*
 * Carries out the module's commands, asking the user through the replaceable hooks and reporting
 * the outcome as a bool that decides whether the drawing's changes are kept. The export asks for
 * the file first and the objects second, then hands both to exportRequested(). The material
 * command reads an entity's data, lets the hook edit it and writes it back. Small local classes
 * release selection sets and opened entities, so the bodies can return early at each step.
 */
#include "app/CommandBodies.h"

#include <memory>
#include <string>

#include "app/CLumoraUiApp.h"
#include "app/CommandHooks.h"
#include "app/DefaultExportPath.h"
#include "app/ExportRequest.h"
#include "base/CResString.h"
#include "base/ModuleResources.h"
#include "export/FlatContentHint.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedSSGet.h"
#include "host/ed/acutPrintf.h"
#include "host/ui/MessageBoxW.h"
#include "model/MaterialData.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/ExportBreak.h"
#include "vrml/MaterialXData.h"

namespace
{
// Frees a selection set on every exit.
class SelectionSet
{
  public:
    SelectionSet() = default;
    ~SelectionSet()
    {
        // Only a successful acedSSGet leaves a set to free; after a refused selection m_name is
        // not touched.
        if (m_made)
            acedSSFree(m_name);
    }
    // A copy would free the same set a second time.
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;

    bool select()
    {
        // With all the selection arguments null, acedSSGet prompts the user to select objects.
        m_made = acedSSGet(nullptr, nullptr, nullptr, nullptr, m_name) == RTNORM;
        return m_made;
    }
    // The ids in selection order, up to the first that fails.
    AcArray<AcDbObjectId> ids() const
    {
        AcArray<AcDbObjectId> ids;
        Adesk::Int32 length = 0;
        if (acedSSLength(m_name, &length) != RTNORM)
            return ids;
        for (Adesk::Int32 i = 0; i < length; ++i)
        {
            ads_name entity;
            AcDbObjectId id;
            if (acedSSName(m_name, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk)
                break;
            ids.append(id);
        }
        return ids;
    }

  private:
    ads_name m_name = {0, 0};
    bool m_made = false;
};

// Closes an opened entity on every exit.
struct EntityCloser
{
    AcDbEntity* entity = nullptr;
    ~EntityCloser()
    {
        if (entity != nullptr)
            entity->close();
    }
};
} // namespace

bool exportBody()
{
    const CResourceScope resources;
    const std::wstring filter = g_resString.load(CResString::kExportFilter);
    const std::wstring defaultPath = defaultExportPath();
    if (defaultPath.empty())
    {
        // Long paths are normal here; a path that cannot be built at all is said, never cut.
        acutPrintf(L"\nThe default file name cannot be built: the drawing has no folder.");
        return false;
    }
    std::wstring chosen;
    if (!commandHooks().chooseExportFile(defaultPath, exportFolderOf(defaultPath), filter, chosen))
        return false;
    // Stored as soon as a file is chosen, so a cancelled selection or a failed export still leaves
    // the new folder as the next proposal.
    LumoraPreferences::getInstance()->setLastDir(exportFolderOf(chosen).c_str());
    SelectionSet selection;
    if (!selection.select())
        return false;
    const AcArray<AcDbObjectId> ids = selection.ids();
    if (ids.isEmpty())
        return false;
    // The variant without a guard, since this body already runs in one; runExportRequest() would
    // start a second transaction.
    const ExportReport report = exportRequested({.target = chosen, .selection = ids});
    // Called after success and failure alike, and before any message box. The test is needed
    // because calling an empty std::function throws.
    if (commandHooks().exportFinished)
        commandHooks().exportFinished(report);
    if (report.exported)
    {
        // Why a 2D drawing exported no faces, on the command line after the export.
        if (const std::wstring hint = flatContentHint(report.conversion); !hint.empty())
            acutPrintf(L"\n%ls.", hint.c_str());
        return true;
    }
    // A break the user asked for needs no message box: the export said it stopped.
    if (isExportBreakRequested())
        return false;
    MessageBoxW(adsw_acadMainWnd(), g_resString.load(CResString::kExportFailedText).c_str(),
                g_resString.load(CResString::kExportFailedCaption).c_str(), MB_ICONERROR);
    return false;
}

bool optionsBody()
{
    const CResourceScope resources;
    return commandHooks().showOptions();
}

bool aboutBody()
{
    const CResourceScope resources;
    return commandHooks().showAbout();
}

bool helpBody()
{
    // The viewer's result is dropped, so a missing help page does not make the command count as
    // failed.
    theLumoraApp().showHelp(1000);
    return true;
}

bool materialBody()
{
    const CResourceScope resources;
    MaterialData material;
    ads_name name;
    ads_point picked;
    if (acedEntSel(g_resString.load(CResString::kPickEntityPrompt).c_str(), name, picked) != RTNORM)
        return false;
    AcDbObjectId id;
    // Declared before the open, so that each return below closes the entity; while its pointer is
    // null the closer does nothing.
    EntityCloser opened;
    if (acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenAcDbEntity(opened.entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    // Read into a second object, so that whatever a failed read leaves there does not reach the
    // dialog, which then starts from the default-constructed material.
    MaterialData stored;
    const bool hasData = readMaterialData(opened.entity, stored);
    if (hasData)
        material = stored;
    if (!commandHooks().editMaterial(material, hasData))
        return false;
    // The entity is open only for reading while the dialog is up and is upgraded after OK, so
    // cancelling changes nothing. A refused upgrade ends the command before anything is written.
    if (opened.entity->upgradeOpen() != Acad::eOk)
        return false;
    return writeMaterialData(opened.entity, material);
}

/*
 * Writes X3D classic files by reusing the VRML writer and replacing only the output name and the
 * header. write() settles the final name, then hands the export to CstImpStreamVrml::write. The
 * run-time class functions work through one registration object and one descriptor.
 */
#include "formats/CstImpStreamX3dv.h"

#include "base/CModuleRxClass.h"
#include "formats/ExportFormat.h"
#include "prefs/LumoraPreferences.h"

namespace
{
CModuleRxClass g_x3dvClass(L"CstImpStreamX3dv", L"CstImpStreamVrml", 1,
                           []() -> AcRxObject* { return new CstImpStreamX3dv; });
AcRxClass* g_x3dvDesc = nullptr;
} // namespace

AcRxClass* CstImpStreamX3dv::desc()
{
    return g_x3dvClass.desc(g_x3dvDesc);
}
CstImpStreamX3dv* CstImpStreamX3dv::cast(const AcRxObject* object)
{
    return g_x3dvClass.cast<CstImpStreamX3dv>(object, g_x3dvDesc);
}
void CstImpStreamX3dv::rxInit()
{
    g_x3dvClass.init(g_x3dvDesc);
}
void CstImpStreamX3dv::rxUninit()
{
    g_x3dvClass.uninit(g_x3dvDesc);
}
AcRxClass* CstImpStreamX3dv::isA() const
{
    return desc();
}
CstImpStreamX3dv::~CstImpStreamX3dv() = default;

bool CstImpStreamX3dv::write(const wchar_t* fileName)
{
    if (fileName == nullptr)
        return false;
    // With compression 0 plan.x3dv stays as it is, otherwise it becomes plan.x3dvz. The string is
    // held in a local because the base call gets a pointer into it.
    const std::wstring target = writtenFileName(fileName, ExportFormat::kX3dClassic,
                                                LumoraPreferences::getInstance()->compression());
    return CstImpStreamVrml::write(target.c_str());
}

void CstImpStreamX3dv::writeHeader()
{
    out().lineAtMargin("#X3D V3.3 utf8");
    out().lineAtMargin("PROFILE Immersive");
    out().lineAtMargin();
    writeProductComment();
}

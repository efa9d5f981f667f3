#include "formats/CstImpStreamX3dv.h"

#include "formats/ExportFormat.h"
#include "formats/WriterClass.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/SceneTime.h"
#include "vrml/SceneVersion.h"

namespace
{
WriterClass g_x3dvClass(L"CstImpStreamX3dv", []() -> AcRxObject* { return new CstImpStreamX3dv; });
} // namespace

AcRxClass* CstImpStreamX3dv::desc()
{
    return g_x3dvClass.desc();
}
CstImpStreamX3dv* CstImpStreamX3dv::cast(const AcRxObject* object)
{
    return g_x3dvClass.isKindOf(object)
               ? const_cast<CstImpStreamX3dv*>(static_cast<const CstImpStreamX3dv*>(object))
               : nullptr;
}
void CstImpStreamX3dv::rxInit()
{
    g_x3dvClass.rxInit();
}
void CstImpStreamX3dv::rxUninit()
{
    g_x3dvClass.rxUninit();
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
    const std::wstring target = writtenFileName(fileName, ExportFormat::kX3dClassic,
                                                LumoraPreferences::getInstance()->compression());
    return CstImpStreamVrml::write(target.c_str());
}

void CstImpStreamX3dv::writeHeader()
{
    const SceneVersion& version = sceneVersion();
    using Utf16 = CVrmlLineWriter::Utf16;
    out().lineAtMargin("#X3D V3.3 utf8");
    out().lineAtMargin("PROFILE Immersive");
    out().lineAtMargin();
    out().lineAtMargin("# Produced by Morvel Lumora for AutoCAD");
    out().lineAtMargin("# Version: ", Utf16{version.productVersion}, " (build ",
                       Utf16{version.fileVersion}, ")");
    out().lineAtMargin("# Date: ", Utf16{sceneDateText(sceneTime())});
    out().lineAtMargin();
}

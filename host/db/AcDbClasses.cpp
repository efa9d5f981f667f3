// The run-time classes of the database family: their entries in the class dictionary, with the
// host's class names, parents and file type names, and the members every class declares.
#include <mutex>

#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDb3dSolid.h"
#include "host/db/AcDbAbstractViewTableRecord.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbAttribute.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbBody.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbCurve.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEllipse.h"
#include "host/db/AcDbEntityHyperlinkPE.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHatch.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/db/AcDbMText.h"
#include "host/db/AcDbPoint.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbRegion.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbSpline.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbText.h"
#include "host/db/AcDbTrace.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
// Makes a default-constructed T on the heap and returns it through the base pointer. Each
// instantiation is an ordinary function, so its address fits the factory column below, and T needs
// a constructor without arguments. Nothing here keeps the object: whoever calls the factory owns
// it.
template <typename T> AcRxObject* make()
{
    return new T;
}

// One row of the class table. registerClasses passes its fields on to newAcRxClass unchanged.
struct ClassEntry
{
    // The key in the class dictionary. It must be spelled exactly as the class name given to
    // ACDB_DEFINE_MEMBERS, because desc() looks up that same text.
    const wchar_t* name;
    // Must name the real C++ base among the registered classes: cast() trusts isKindOf() and then
    // does a static_cast. The AcDbAttribute row names AcDbText, for example, so AcDbText::cast
    // accepts an attribute.
    const wchar_t* parent;
    // Null for classes with no file type name of their own. It does not identify a class by
    // itself: INSERT stands for both AcDbBlockReference and AcDbMInsertBlock.
    const wchar_t* dxfName;
    // Null where the descriptor cannot create an instance, as for AcDbEntity; in this table those
    // rows have no file type name either.
    AcRxClass::Factory factory;
};

// Several classes share a file type name (a POLYLINE is one of four kinds, decided by its flags).
const ClassEntry kClasses[] = {
    {L"AcDbObject", L"AcRxObject", nullptr, nullptr},
    {L"AcDbDatabase", L"AcRxObject", nullptr, nullptr},
    {L"AcDbEntityHyperlinkPE", L"AcRxObject", nullptr, nullptr},
    {L"AcDbEntity", L"AcDbObject", nullptr, nullptr},
    {L"AcDbCurve", L"AcDbEntity", nullptr, nullptr},
    {L"AcDbLine", L"AcDbCurve", L"LINE", make<AcDbLine>},
    {L"AcDbCircle", L"AcDbCurve", L"CIRCLE", make<AcDbCircle>},
    {L"AcDbArc", L"AcDbCurve", L"ARC", make<AcDbArc>},
    {L"AcDbPolyline", L"AcDbCurve", L"LWPOLYLINE", make<AcDbPolyline>},
    {L"AcDb2dPolyline", L"AcDbCurve", L"POLYLINE", make<AcDb2dPolyline>},
    {L"AcDb3dPolyline", L"AcDbCurve", L"POLYLINE", make<AcDb3dPolyline>},
    {L"AcDbPolyFaceMesh", L"AcDbEntity", L"POLYLINE", make<AcDbPolyFaceMesh>},
    {L"AcDbPolygonMesh", L"AcDbEntity", L"POLYLINE", make<AcDbPolygonMesh>},
    {L"AcDbSubDMesh", L"AcDbEntity", L"MESH", make<AcDbSubDMesh>},
    {L"AcDbFace", L"AcDbEntity", L"3DFACE", make<AcDbFace>},
    {L"AcDbSolid", L"AcDbEntity", L"SOLID", make<AcDbSolid>},
    {L"AcDbTrace", L"AcDbEntity", L"TRACE", make<AcDbTrace>},
    {L"AcDbPoint", L"AcDbEntity", L"POINT", make<AcDbPoint>},
    {L"AcDbText", L"AcDbEntity", L"TEXT", make<AcDbText>},
    {L"AcDbAttribute", L"AcDbText", L"ATTRIB", make<AcDbAttribute>},
    {L"AcDbMText", L"AcDbEntity", L"MTEXT", make<AcDbMText>},
    {L"AcDbEllipse", L"AcDbCurve", L"ELLIPSE", make<AcDbEllipse>},
    {L"AcDbSpline", L"AcDbCurve", L"SPLINE", make<AcDbSpline>},
    {L"AcDbHatch", L"AcDbEntity", L"HATCH", make<AcDbHatch>},
    {L"AcDb3dSolid", L"AcDbEntity", L"3DSOLID", make<AcDb3dSolid>},
    {L"AcDbRegion", L"AcDbEntity", L"REGION", make<AcDbRegion>},
    {L"AcDbBody", L"AcDbEntity", L"BODY", make<AcDbBody>},
    {L"AcDbBlockReference", L"AcDbEntity", L"INSERT", make<AcDbBlockReference>},
    {L"AcDbMInsertBlock", L"AcDbBlockReference", L"INSERT", make<AcDbMInsertBlock>},
    {L"AcDbUnknownEntity", L"AcDbEntity", nullptr, nullptr},
    {L"AcDbSymbolTable", L"AcDbObject", nullptr, nullptr},
    {L"AcDbBlockTable", L"AcDbSymbolTable", L"TABLE", make<AcDbBlockTable>},
    {L"AcDbLayerTable", L"AcDbSymbolTable", L"TABLE", make<AcDbLayerTable>},
    {L"AcDbViewTable", L"AcDbSymbolTable", L"TABLE", make<AcDbViewTable>},
    {L"AcDbViewportTable", L"AcDbSymbolTable", L"TABLE", make<AcDbViewportTable>},
    {L"AcDbRegAppTable", L"AcDbSymbolTable", L"TABLE", make<AcDbRegAppTable>},
    {L"AcDbSymbolTableRecord", L"AcDbObject", nullptr, nullptr},
    {L"AcDbBlockTableRecord", L"AcDbSymbolTableRecord", L"BLOCK_RECORD",
     make<AcDbBlockTableRecord>},
    {L"AcDbLayerTableRecord", L"AcDbSymbolTableRecord", L"LAYER", make<AcDbLayerTableRecord>},
    {L"AcDbAbstractViewTableRecord", L"AcDbSymbolTableRecord", nullptr, nullptr},
    {L"AcDbViewTableRecord", L"AcDbAbstractViewTableRecord", L"VIEW", make<AcDbViewTableRecord>},
    {L"AcDbViewportTableRecord", L"AcDbAbstractViewTableRecord", L"VPORT",
     make<AcDbViewportTableRecord>},
    {L"AcDbRegAppTableRecord", L"AcDbSymbolTableRecord", L"APPID", make<AcDbRegAppTableRecord>},
};

// Runs inside the call_once of acdbClassDescriptor. It must not call desc() or cast() of a
// database class, since that would enter the same call_once again on this thread; this is why the
// classes needed below are fetched from the dictionary by name.
void registerClasses()
{
    // The class dictionary has to exist before the first descriptor is asked for: returning early
    // still completes the call_once, so the table is not entered again later.
    AcRxDictionary* classes = acrxClassDictionary();
    if (classes == nullptr)
        return;
    // Parents are handed over as names here; the rows become a tree only when the hierarchy is
    // built below.
    for (const ClassEntry& entry : kClasses)
        newAcRxClass(entry.name, entry.parent, 0, entry.factory, entry.dxfName, nullptr);
    // Has to follow the loop, because it links the entered classes to their parents. isKindOf(),
    // and with it cast(), depends on those links.
    acrxBuildClassHierarchy();
    // Every entity answers for its hyperlinks through one shared extension object, as in the host.
    static AcDbEntityHyperlinkPE* const hyperlinks = new AcDbEntityHyperlinkPE;
    AcRxClass* protocol = AcRxClass::cast(classes->at(L"AcDbEntityHyperlinkPE"));
    // Attaching the extension to AcDbEntity is enough for lines, texts, block references and the
    // rest, because a class without its own extension answers with its parent's. The object is
    // static and is never deleted here, so the pointer stays good for the life of the process.
    if (AcRxClass* entity = AcRxClass::cast(classes->at(L"AcDbEntity")))
        entity->addX(protocol, hyperlinks);
}
} // namespace

// Every desc() in the family ends here when its cache needs the descriptor, so the first use of
// any one class enters them all.
AcRxClass* acdbClassDescriptor(const wchar_t* className)
{
    static std::once_flag registered;
    // Threads arriving during the first call wait until registration has finished, so none of them
    // looks into a half-filled dictionary.
    std::call_once(registered, registerClasses);
    AcRxDictionary* classes = acrxClassDictionary();
    return classes ? AcRxClass::cast(classes->at(className)) : nullptr;
}

// Each line expands to desc(), cast() and isA() for one class. A new class needs three things that
// agree: ACDB_DECLARE_MEMBERS in its header, a row in kClasses and a line here. Without the row
// this still compiles, but desc() finds no descriptor.
ACDB_DEFINE_MEMBERS(AcDbObject)
ACDB_DEFINE_MEMBERS(AcDbDatabase)
ACDB_DEFINE_MEMBERS(AcDbEntityHyperlinkPE)
ACDB_DEFINE_MEMBERS(AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbLine)
ACDB_DEFINE_MEMBERS(AcDbCircle)
ACDB_DEFINE_MEMBERS(AcDbArc)
ACDB_DEFINE_MEMBERS(AcDbPolyline)
ACDB_DEFINE_MEMBERS(AcDb2dPolyline)
ACDB_DEFINE_MEMBERS(AcDb3dPolyline)
ACDB_DEFINE_MEMBERS(AcDbPolyFaceMesh)
ACDB_DEFINE_MEMBERS(AcDbPolygonMesh)
ACDB_DEFINE_MEMBERS(AcDbSubDMesh)
ACDB_DEFINE_MEMBERS(AcDbFace)
ACDB_DEFINE_MEMBERS(AcDbSolid)
ACDB_DEFINE_MEMBERS(AcDbTrace)
ACDB_DEFINE_MEMBERS(AcDbPoint)
ACDB_DEFINE_MEMBERS(AcDbText)
ACDB_DEFINE_MEMBERS(AcDbAttribute)
ACDB_DEFINE_MEMBERS(AcDbMText)
ACDB_DEFINE_MEMBERS(AcDbEllipse)
ACDB_DEFINE_MEMBERS(AcDbSpline)
ACDB_DEFINE_MEMBERS(AcDbHatch)
ACDB_DEFINE_MEMBERS(AcDb3dSolid)
ACDB_DEFINE_MEMBERS(AcDbRegion)
ACDB_DEFINE_MEMBERS(AcDbBody)
ACDB_DEFINE_MEMBERS(AcDbBlockReference)
ACDB_DEFINE_MEMBERS(AcDbMInsertBlock)
ACDB_DEFINE_MEMBERS(AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbBlockTable)
ACDB_DEFINE_MEMBERS(AcDbLayerTable)
ACDB_DEFINE_MEMBERS(AcDbViewTable)
ACDB_DEFINE_MEMBERS(AcDbViewportTable)
ACDB_DEFINE_MEMBERS(AcDbRegAppTable)
ACDB_DEFINE_MEMBERS(AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbBlockTableRecord)
ACDB_DEFINE_MEMBERS(AcDbLayerTableRecord)
ACDB_DEFINE_MEMBERS(AcDbAbstractViewTableRecord)
ACDB_DEFINE_MEMBERS(AcDbViewTableRecord)
ACDB_DEFINE_MEMBERS(AcDbViewportTableRecord)
ACDB_DEFINE_MEMBERS(AcDbRegAppTableRecord)

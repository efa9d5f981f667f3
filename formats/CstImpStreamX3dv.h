#pragma once
#include "vrml/CstImpStreamVrml.h"

class AcRxClass;

// The X3D writer in the classic encoding: the VRML writer's node tree, which X3D's Immersive
// profile holds node for node (Transform, Anchor, Shape, Appearance, Material, IndexedFaceSet,
// Coordinate, Viewpoint, Background), under the X3D header instead of VRML's. Names, materials,
// viewpoints, anchors, background and compression are the VRML writer's; a compressed file is
// named .x3dvz.
// Registered as the run-time class "CstImpStreamX3dv" (parent "CstImpStreamVrml").
class CstImpStreamX3dv : public CstImpStreamVrml
{
  public:
    static AcRxClass* desc();
    static CstImpStreamX3dv* cast(const AcRxObject* object);
    static void rxInit();
    static void rxUninit();

    CstImpStreamX3dv() = default;
    ~CstImpStreamX3dv() override;
    AcRxClass* isA() const override;

    // As CstImpStreamVrml::write; compressed, a .x3dv name becomes .x3dvz (writtenFileName).
    bool write(const wchar_t* fileName) override;
    // "#X3D V3.3 utf8", "PROFILE Immersive", then the producer, version and date comments.
    void writeHeader() override;
};

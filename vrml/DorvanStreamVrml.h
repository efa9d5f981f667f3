#pragma once
#include <string_view>

#include "host/rx/AcArray.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/StairTexture.h"

class AcRxClass;
class CMesh;

// The stair writer: a scene writer filled like CstImpStreamVrml (same capture, meshes and file
// handling) that lays the file out for an interactive stair presentation. After the header it
// writes the viewpoint "Ansich", six shared appearances with a white texture, a frame of touch
// sensors and a mirror group, and inside the frame one group per stair part. A mesh belongs to a
// part by its layer name, matched without regard to case against the host wildcard patterns
// below; meshes on other layers are not written. Parts are written in this order, each mesh of a
// part in entity order, named after the part and its place in it (post1, post2, ...):
//
//   layer      part node   appearance    touch sensor
//   PFOSTEN*   post        pfostenApp    Posttouch
//   HANDLAUF*  handrail    handlaufApp   Handrailtouch
//   STAEBE*    list        stabApp       Listtouch
//   WANGE*     string      wangeApp      Stringtouch
//   VISUA*     tread       stufenApp     Treadtouch
//
// The settings of the viewpoints, the background, hyperlinks and material reuse play no part;
// flipYZ, the number format, indentation and compression do.
//
// Registered as the run-time class "DorvanStreamVrml" (parent "CstImpStreamVrml") with a factory;
// this module never creates one itself. One thread.
class DorvanStreamVrml : public CstImpStreamVrml
{
  public:
    // The run-time class descriptor; null until rxInit() or a successful lookup in desc().
    static AcRxClass* gpDesc;
    // The registered descriptor "DorvanStreamVrml", looked up once in the class dictionary and
    // remembered (looked up again when the remembered one left the dictionary); null when absent.
    static AcRxClass* desc();
    // The object when its class derives from desc(), else null.
    static DorvanStreamVrml* cast(const AcRxObject* object);
    // Enters the class (parent "CstImpStreamVrml", argument 1, a factory making a default stair
    // writer). Nothing happens when this descriptor is registered already; another object under
    // the name stops the host with "Class mismatch".
    static void rxInit();
    // Removes this descriptor from the class dictionary, if it is there, and forgets it.
    static void rxUninit();

    // As CstImpStreamVrml.
    DorvanStreamVrml() = default;
    ~DorvanStreamVrml() override;

    AcRxClass* isA() const override;

    // Writes the whole stair file. False, and no file, when there are no meshes or the file cannot
    // be created; false when a write or the compression failed. A file with no mesh of any part
    // still holds the complete frame. Afterwards no file is open and depth() is as before.
    // Once the file is written, the texture its appearances name is put beside it (StairTexture;
    // texture() tells what became of it); a texture that cannot be written fails nothing.
    bool write(const wchar_t* fileName) override;
    // What the last write() did about the texture beside its file.
    const StairTexture& texture() const { return m_texture; }
    // The viewpoint of the current viewport (VRML's default camera when there is none), named
    // "Ansich", without a description.
    void writeDefaultViewpoint() override;

    // Appends to `meshes`, in the writer's mesh order, every mesh whose layer matches the host
    // wildcard `pattern` as a whole, case ignored; meshes without faces too. A null pattern
    // matches nothing.
    void collectMeshes(const wchar_t* pattern, AcArray<CMesh*>& meshes) const;

    // The Transform at depth() whose children are the six shared appearances (handlaufApp,
    // pfostenApp, stabApp, wangeApp, stufenApp, setzstufenApp), each in a Shape without geometry.
    // Leaves depth() unchanged.
    virtual void writeStairMaterials();
    // The node of one part mesh at depth() (inside a part group): a Transform named `nodeName` with
    // one Shape per material of the mesh, each using the appearance `appearanceName`. Nothing for
    // null or a mesh without faces. A name that may not follow DEF or USE is cleaned (an empty node
    // name becomes kEmptyEntityName; an empty appearance name leaves the appearance out); null
    // counts as empty. Leaves depth() unchanged.
    virtual void writeStairMesh(CMesh* mesh, const wchar_t* nodeName,
                                const wchar_t* appearanceName);
    // Closes the three groups beginStairStructure left open; depth() ends six lower.
    virtual void endStairStructure();
    // Opens the frame at depth(): "Treppe1" with the switch of touch sensors, "Spiegelung" with its
    // switch, and "TREPPE", whose children are the part groups; depth() ends six higher.
    virtual void beginStairStructure();

  private:
    struct Part;
    static const Part kParts[];
    void writePart(const Part& part);
    void writeWhiteAppearance(std::string_view comment, std::string_view name);

    StairTexture m_texture;
};

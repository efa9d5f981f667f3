// Whole files against golden texts in vrml/testdata (expectGolden, WriterTestSupport.h).
#include <gtest/gtest.h>

#include "model/CFlatContent.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;

namespace
{
// The initialiser runs before main, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object and deletes it; the pointer must not be deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// COLORREF keeps red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

// Two layers given as Walls, doors and WALLS (doors sorts first; WALLS joins Walls); an entity
// with faces of two materials sharing a corner; a second entity in the first material; an anchor
// whose texts need escaping and hold non-ASCII letters.
void fillScene(CstImpStreamVrml& writer)
{
    writer.setModelName(L"Demo house");
    // The green triangle shares the corner (4, 0, 0) with the red quad, while the two red faces
    // share the edge from (4, 0, 3) to (0, 0, 3).
    writer.adoptMesh(makeMesh(L"ACAD_Walls_AcDbPolyFaceMesh_2A", L"Walls",
                              {{{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}, kRed},
                               {{{4, 0, 3}, {2, 0, 4.5}, {0, 0, 3}}, kRed},
                               {{{4, 0, 0}, {4, 3, 0}, {4, 3, 3}}, kGreen}}));
    writer.adoptMesh(makeMesh(L"ACAD_doors_AcDbFace_2B", L"doors",
                              {{{{1, 0, 0}, {2, 0, 0}, {2, 0, 2.25}}, kRed}}));
    CMesh* linked = makeMesh(L"ACAD_WALLS_AcDbFace_2C", L"WALLS",
                             {{{{0, 3, 0}, {0, 3, 3}, {-1.5, 3, 0}}, kBlue}});
    writer.adoptMesh(linked);
    // After the C++ escapes are resolved, the address holds two quotes, and the description two
    // quotes and one backslash.
    writer.setAnchor(linked, {L"http://example.com/plan?room=\"k\"", L"Küche \"Süd\" \\ back"});
}

// A plan's 2D content: a wide wall (faces) with its wires in two colours, the points of wire and
// faces merged; a lone line whose material is used again by a second; a text turned a quarter,
// centred, over two lines that need escaping.
void fillFlatScene(CstImpStreamVrml& writer)
{
    writer.setModelName(L"Plan");
    CMesh* wall = makeMesh(L"ACAD_Walls_AcDbPolyline_1", L"Walls",
                           {{{{0, 0, 0}, {4, 0, 0}, {4, 0.2, 0}, {0, 0.2, 0}}, kRed}});
    MaterialData red = materialOfColor(kRed), green = materialOfColor(kGreen);
    red.setEmissiveColor(kRed);
    green.setEmissiveColor(kGreen);
    const AcGePoint3d edge[] = {{0, 0, 0}, {4, 0, 0}, {4, 0.2, 0}};
    const AcGePoint3d other[] = {{0, 0.2, 0}, {0, 0, 0}};
    wall->addWire(edge, wall->materialIndexOf(red));
    wall->addWire(other, wall->materialIndexOf(green));
    writer.adoptMesh(wall);
    for (const double y : {1.0, 2.0})
    {
        CMesh* line = makeMesh(L"ACAD_Doors_AcDbLine_2", L"Doors", {});
        const AcGePoint3d ends[] = {{0, y, 0}, {1, y, 0}};
        line->addWire(ends, line->materialIndexOf(green));
        writer.adoptMesh(line);
    }
    CMesh* label = makeMesh(L"ACAD_Text_AcDbText_3", L"Text", {});
    CTextBlock text;
    text.position = {2, 3, 0.5};
    text.direction = {0, 1, 0};
    text.up = {-1, 0, 0};
    text.height = 0.35;
    text.lineSpacing = 5.0 / 3.0;
    text.horizontal = CTextBlock::kCenter;
    text.vertical = CTextBlock::kMiddle;
    text.text = L"Living \"room\" \\ 2\nK\u00FCche\t\u00D7";
    text.materialIndex = label->materialIndexOf(materialOfColor(kBlue));
    label->addText(text);
    writer.adoptMesh(label);
}

class SceneGolden : public WriterTest
{
  protected:
    fs::path writeGolden(const std::string& name)
    {
        const fs::path actual = actualFolder() / name;
        // EXPECT does not stop the test, so the path is returned even after a failed write and the
        // caller's comparisons still run.
        EXPECT_TRUE(writer.write(actual.wstring().c_str())) << name;
        return actual;
    }

    // GoogleTest builds a new fixture for each test, so meshes from one scene cannot appear in the
    // next.
    CstImpStreamVrml writer;
};

TEST_F(SceneGolden, LayersMaterialsAnchorWithReusedAppearances)
{
    preferences().setReuseMaterial(true);
    preferences().setIndentSize(2);
    fillScene(writer);
    const fs::path actual = writeGolden("scene_reuse.wrl");
    expectGolden(actual, "scene_reuse.wrl");
    expectValid(actual);
}

TEST_F(SceneGolden, FlippedTabsWithoutReuseOrCreaseAngle)
{
    // The same scene as in the test above under contrasting settings, made before the scene is
    // filled, so they already hold for both filling and writing.
    preferences().setReuseMaterial(false);
    preferences().setFlipYZ(true);
    preferences().setIndentType(LumoraPreferences::kIndentTabs);
    preferences().setIndentSize(1);
    preferences().setCreaseAngle(0.0);
    preferences().setDecimalPlaces(3);
    fillScene(writer);
    const fs::path actual = writeGolden("scene_flip_tabs.wrl");
    expectGolden(actual, "scene_flip_tabs.wrl");
    expectValid(actual);
}

TEST_F(SceneGolden, WiresAndTextsOfA2dPlan)
{
    preferences().setReuseMaterial(true);
    fillFlatScene(writer);
    const fs::path actual = writeGolden("scene_flat.wrl");
    expectGolden(actual, "scene_flat.wrl");
    expectValid(actual);
}

TEST_F(SceneGolden, WiresAndTextsFlipped)
{
    preferences().setReuseMaterial(false);
    preferences().setFlipYZ(true);
    fillFlatScene(writer);
    const fs::path actual = writeGolden("scene_flat_flip.wrl");
    expectGolden(actual, "scene_flat_flip.wrl");
    expectValid(actual);
}

TEST_F(SceneGolden, OnlyEntitiesWithoutFaces)
{
    writer.setModelName(L"Empty");
    // Both meshes have empty face lists, so the golden text pins what is written when a model has
    // entities but no geometry.
    writer.adoptMesh(makeMesh(L"ACAD_Text_1", L"Notes", {}));
    writer.adoptMesh(makeMesh(L"ACAD_Point_2", L"0", {}));
    const fs::path actual = writeGolden("all_empty.wrl");
    expectGolden(actual, "all_empty.wrl");
    expectValid(actual);
}
} // namespace

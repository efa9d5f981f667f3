// Picking and the drawing scene, without OpenGL: what a click, a window and a crossing select.
#include <QtTest>
#include <memory>

#include "gui/DrawingPicker.h"
#include "gui/DrawingScene.h"
#include "gui/DrawingSceneBuilder.h"
#include "gui/GuiHost.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/dxf/DxfDrawing.h"

namespace
{
const QSize kViewport(400, 400);

// A plan camera over the square -10..10 on a view of 400 x 400 pixels: 20 pixels per unit, the
// origin in the middle.
ViewCamera planCamera()
{
    ViewCamera camera;
    camera.fieldHeight = 20.0f;
    return camera;
}

// Appends a two-vertex segment and the entity that refers to it. The box is sorted per axis, so
// the ends may come in either order, and a line along an axis gets a box without width in the
// others.
void addWire(DrawingScene& scene, QVector3D a, QVector3D b)
{
    DrawingScene::Entity entity;
    // Taken before the vertices are pushed, so it is the index of the first one: 0 for the first
    // wire of a scene, 2 for the second.
    entity.firstWire = std::uint32_t(scene.segments.size());
    entity.wireVertexCount = 2;
    scene.segments.push_back({{a.x(), a.y(), a.z()}, 0xffffffff});
    scene.segments.push_back({{b.x(), b.y(), b.z()}, 0xffffffff});
    entity.boxMin = {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())};
    entity.boxMax = {std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())};
    scene.entities.push_back(entity);
}

// Appends a flat square facing +z. The corners go into the box as given, so x0 and y0 must be the
// smaller ones.
void addSquareFace(DrawingScene& scene, float x0, float y0, float x1, float y1, float z)
{
    DrawingScene::Entity entity;
    entity.firstFace = std::uint32_t(scene.triangles.size());
    entity.faceVertexCount = 6;
    const std::array<float, 3> n{0, 0, 1};
    // Two triangles sharing the diagonal from (x0, y0) to (x1, y1), six vertices in all; a second
    // face therefore starts at vertex 6.
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
        scene.triangles.push_back({{x, y, z}, n, 0xff0000ff});
    entity.boxMin = {x0, y0, z};
    entity.boxMax = {x1, y1, z};
    scene.entities.push_back(entity);
}

// Entity 0: a horizontal line from (-8, 5) to (-2, 5). Entity 1: a square face (2..6, 2..6) at
// z 0. Entity 2: a smaller square (3..4, 3..4) above it at z 1. Entity 3: a vertical line at
// x 8 from y -8 to y 8.
DrawingScene sampleScene()
{
    // The tests expect positions in scene.entities, so the order of these calls is part of the
    // expected results; a new entity belongs at the end.
    DrawingScene scene;
    addWire(scene, {-8, 5, 0}, {-2, 5, 0});
    addSquareFace(scene, 2, 2, 6, 6, 0);
    addSquareFace(scene, 3, 3, 4, 4, 1);
    addWire(scene, {8, -8, 0}, {8, 8, 0});
    return scene;
}

// Expected places are written in drawing units and turned into pixels by the camera under test's
// own mapping: (8, 0) becomes (360, 200).
QPointF pixelOf(float x, float y)
{
    return planCamera().toPixel({x, y, 0}, kViewport);
}

QRectF rectOf(float x0, float y0, float x1, float y1)
{
    // The vertical direction can flip between drawing and pixels, so the corners are put in order
    // to give a rectangle of positive size.
    return QRectF(pixelOf(x0, y0), pixelOf(x1, y1)).normalized();
}
} // namespace

class PickingTest : public QObject
{
    Q_OBJECT

    GuiHost m_host{LUMORA_MODULE_PATH};

  private slots:
    // Qt Test runs clickPicksNearestEntity once for each row here. An expected value of -1 means
    // that nothing is picked.
    void clickPicksNearestEntity_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("expected");
        QTest::newRow("on a line") << pixelOf(-5, 5) << 0;
        QTest::newRow("three pixels beside a line") << pixelOf(-5, 5) + QPointF(0, 3) << 0;
        // Together with the row above, this bounds the pick distance: 3 pixels (0.15 units) must
        // still hit and 10 pixels (0.5 units) must miss.
        QTest::newRow("ten pixels beside a line: nothing") << pixelOf(-5, 5) + QPointF(0, 10) << -1;
        QTest::newRow("inside a face") << pixelOf(5, 5) << 1;
        // The point lies in both squares; the one at z 1 is closer to a viewer looking down from
        // +z.
        QTest::newRow("the face nearer the viewer wins") << pixelOf(3.5f, 3.5f) << 2;
        QTest::newRow("empty space") << pixelOf(-5, -5) << -1;
        QTest::newRow("a vertical line (its box has no width)") << pixelOf(8, 0) << 3;
    }
    void clickPicksNearestEntity()
    {
        QFETCH(QPointF, at);
        QFETCH(int, expected);
        const DrawingScene scene = sampleScene();
        const ViewCamera camera = planCamera();
        QCOMPARE(DrawingPicker(scene, camera, kViewport).pickAt(at), expected);
    }

    void windowSelectsWhatIsWhollyInside()
    {
        const DrawingScene scene = sampleScene();
        const ViewCamera camera = planCamera();
        const DrawingPicker picker(scene, camera, kViewport);
        // The vertical line at x 8 lies beyond the right edge at 7, so it is left out.
        QCOMPARE(picker.windowSelect(rectOf(-9, 1, 7, 7)), (std::vector<int>{0, 1, 2}));
        // the line sticks out on the left
        QCOMPARE(picker.windowSelect(rectOf(-5, 1, 7, 7)), (std::vector<int>{1, 2}));
        // The larger square surrounds this rectangle but reaches outside it, so only the small one
        // counts.
        QCOMPARE(picker.windowSelect(rectOf(2.5f, 2.5f, 4.5f, 4.5f)), (std::vector<int>{2}));
    }

    void crossingSelectsWhatItTouches()
    {
        const DrawingScene scene = sampleScene();
        const ViewCamera camera = planCamera();
        const DrawingPicker picker(scene, camera, kViewport);
        // The small square ends at y 4, exactly where the rectangle begins, so sharing an edge
        // counts as touching. The horizontal line is only partly inside, which is enough for a
        // crossing.
        QCOMPARE(picker.crossingSelect(rectOf(-5, 4, 7, 7)), (std::vector<int>{0, 1, 2}));
        // a rectangle wholly inside a face touches it
        QCOMPARE(picker.crossingSelect(rectOf(4.5f, 4.5f, 5, 5)), (std::vector<int>{1}));
        // a line crossing the rectangle without an end inside it
        QCOMPARE(picker.crossingSelect(rectOf(7, -1, 9, 1)), (std::vector<int>{3}));
        QCOMPARE(picker.crossingSelect(rectOf(-9, -9, -7, -7)), (std::vector<int>{}));
    }

    void picksFollowTheCamera()
    {
        const DrawingScene scene = sampleScene();
        ViewCamera camera = planCamera();
        camera.zoom(0.5f, QPointF(200, 200), kViewport);
        camera.pan(QPointF(40, 0), kViewport);
        // Built after both camera moves, so the pick has to use the moved view.
        const DrawingPicker picker(scene, camera, kViewport);
        QCOMPARE(picker.pickAt(camera.toPixel({5, 5, 0}, kViewport)), 1);
        // Makes sure the point really moved on screen; otherwise a zoom and pan without effect
        // would pass the pick above.
        QVERIFY(camera.toPixel({5, 5, 0}, kViewport) != pixelOf(5, 5));
    }

    void houseSceneHasFacesWiresAndItsEntities()
    {
        QVERIFY2(m_host.moduleLoaded(), qPrintable(m_host.moduleError()));
        DxfIssues issues;
        AcDbDatabase* read = nullptr;
        QCOMPARE(readDxfDrawing(LUMORA_SOURCE_DIR L"/samples/house.dxf", read, issues), Acad::eOk);
        // Takes ownership of the database that the reader handed back through a raw pointer.
        std::unique_ptr<AcDbDatabase> db(read);
        const DrawingScene scene = buildDrawingScene(*db);
        QVERIFY(!scene.entities.empty());
        QVERIFY(!scene.triangles.empty());
        // The vertices are a plain list, three to a triangle and two to a segment, so a remainder
        // would mean an incomplete shape.
        QVERIFY(scene.triangles.size() % 3 == 0);
        QVERIFY(scene.segments.size() % 2 == 0);
        for (const DrawingScene::Entity& entity : scene.entities)
        {
            QVERIFY(!entity.id.isNull());
            // Each entity's range must end within the shared vertex list. An entity without faces
            // has a count of 0 and passes as long as its start is not past the end.
            QVERIFY(entity.firstFace + entity.faceVertexCount <= scene.triangles.size());
            QVERIFY(entity.firstWire + entity.wireVertexCount <= scene.segments.size());
            for (int axis = 0; axis < 3; ++axis)
                QVERIFY(entity.boxMin[axis] <= entity.boxMax[axis]);
        }
    }
};

QTEST_MAIN(PickingTest)
#include "gui_picking_tests.moc"

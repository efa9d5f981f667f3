#pragma once
#include <Inventor/SbBox.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbVec3f.h>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class SoSeparator;

// A VRML file as a VRML97 viewer reads it, through Coin: the scene graph, its viewpoints in file
// order and the parse errors. Plain and gzip-compressed files alike.
class VrmlScene
{
  public:
    struct Viewpoint
    {
        QString name;        // the DEF name; empty when the node has none
        QString description; // the description field
        SbVec3f position;
        SbRotation orientation;
        float fieldOfViewRadians = 0.785398f;
    };

    // Reads `path`. Null, with the reason in `error`, when the file cannot be read at all; a file
    // that does not parse gives a scene without root() whose errors() say why.
    static std::unique_ptr<VrmlScene> read(const QString& path, QString& error);
    // Why the file at `path` is not shown, from its first bytes: "a glTF 2.0 file, which the
    // preview does not show ..." for glTF and X3D XML files; empty for the others.
    static QString notShownReason(const QString& path);
    ~VrmlScene();
    VrmlScene(const VrmlScene&) = delete;
    VrmlScene& operator=(const VrmlScene&) = delete;

    const QString& path() const { return m_path; }
    // The file's nodes; null when the file did not parse. Referenced while the scene lives.
    SoSeparator* root() const { return m_root; }
    const std::vector<Viewpoint>& viewpoints() const { return m_viewpoints; }
    // Parse errors and warnings, each naming the line, in the order met.
    const QStringList& errors() const { return m_errors; }
    bool wasCompressed() const { return m_compressed; }
    // "VRML 2.0" or "X3D classic" (read as VRML: the same nodes).
    const QString& format() const { return m_format; }
    // The number of Shape nodes in the graph (each USE counted once).
    int shapeCount() const { return m_shapes; }
    // The box of everything drawn; empty when nothing is.
    SbBox3f boundingBox() const;

  private:
    VrmlScene() = default;
    void collectViewpoints();
    void countShapes();

    QString m_path;
    SoSeparator* m_root = nullptr;
    std::vector<Viewpoint> m_viewpoints;
    QStringList m_errors;
    bool m_compressed = false;
    QString m_format = QStringLiteral("VRML 2.0");
    int m_shapes = 0;
};

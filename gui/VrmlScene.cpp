/*
 * Loads a VRML file into a Coin scene graph and gathers what the preview needs to know about it.
 * The file is first unpacked into memory, then parsed from there while a temporary handler
 * collects the errors. Only a graph that parsed is referenced and searched for viewpoints and
 * shapes. The scene holds that reference until it is destroyed, so root() must not be used after
 * that.
 */
#include "gui/VrmlScene.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QFile>
#include <QFileInfo>
#include <zlib.h>

namespace
{
constexpr unsigned kReadChunk = 1u << 20;

// Coin reports parse errors through one process-wide handler; it is ours while a file is read.
void collectReadError(const SoError* error, void* data)
{
    // `data` is the error list that read registered together with this handler.
    auto* errors = static_cast<QStringList*>(data);
    errors->append(QString::fromUtf8(error->getDebugString().getString()).trimmed());
}

// The whole file, unpacked when it is gzip-compressed (zlib reads plain files unchanged).
bool readFileText(const QString& path, std::string& text, bool& compressed, QString& error)
{
    // A FIFO or a device would be waited on for ever, a folder read as nothing.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
    {
        error = path + (info.exists() ? ": not a regular file" : ": no such file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = path + ": " + file.errorString();
        return false;
    }
    const QByteArray magic = file.read(2);
    // The two bytes that open a gzip file. They only set the flag, as gzread detects compression
    // itself. Without the casts a signed char would make 0x8b negative and the test fail.
    compressed = magic.size() == 2 && uchar(magic[0]) == 0x1f && uchar(magic[1]) == 0x8b;
    file.close();
    gzFile input = gzopen(QFile::encodeName(path).constData(), "rb");
    if (input == nullptr)
    {
        error = path + ": cannot be opened";
        return false;
    }
    std::string chunk(kReadChunk, '\0');
    for (;;)
    {
        const int count = gzread(input, chunk.data(), kReadChunk);
        if (count < 0)
        {
            int code = 0;
            // The message belongs to the gzFile, so it is copied before gzclose.
            error = path + ": " + QString::fromUtf8(gzerror(input, &code));
            gzclose(input);
            return false;
        }
        // Zero marks the end of the data; a shorter count than asked for is still appended.
        if (count == 0)
            break;
        text.append(chunk.data(), std::size_t(count));
    }
    gzclose(input);
    return true;
}

QString nameOf(const SoNode* node)
{
    return QString::fromUtf8(node->getName().getString());
}
} // namespace

std::unique_ptr<VrmlScene> VrmlScene::read(const QString& path, QString& error)
{
    // Coin must be initialised before its other classes are used; repeated calls do no harm.
    SoDB::init();
    std::unique_ptr<VrmlScene> scene(new VrmlScene);
    scene->m_path = path;
    std::string text;
    if (!readFileText(path, text, scene->m_compressed, error))
        return nullptr;
    // The previous handler is kept to be put back right after parsing. Left installed, ours would
    // write into the error list of a scene that may be gone.
    SoErrorCB* previous = SoReadError::getHandlerCallback();
    void* previousData = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback(collectReadError, &scene->m_errors);
    SoInput input;
    // SoInput reads from this memory without copying it, so `text` has to outlive readAll.
    input.setBuffer(text.data(), text.size());
    scene->m_root = SoDB::readAll(&input);
    SoReadError::setHandlerCallback(previous, previousData);
    if (scene->m_root == nullptr)
    {
        // Ensures that a scene without a root has at least one error to show.
        if (scene->m_errors.isEmpty())
            scene->m_errors.append(path + ": not a VRML or Inventor file");
        return scene;
    }
    // readAll returns a node with no references. Without this ref, the first search below would
    // release its own and delete the graph.
    scene->m_root->ref();
    scene->collectViewpoints();
    scene->countShapes();
    return scene;
}

VrmlScene::~VrmlScene()
{
    if (m_root != nullptr)
        m_root->unref();
}

void VrmlScene::collectViewpoints()
{
    SoSearchAction search;
    search.setType(SoVRMLViewpoint::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    // Also searches children that normal traversal skips, such as the unselected ones of a switch.
    search.setSearchingAll(TRUE);
    search.apply(m_root);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i)
    {
        // The cast holds because the search matches only this type and those derived from it. The
        // values are copied, since the paths go away with the search.
        const auto* node = static_cast<const SoVRMLViewpoint*>(paths[i]->getTail());
        Viewpoint viewpoint;
        viewpoint.name = nameOf(node);
        viewpoint.description = QString::fromUtf8(node->description.getValue().getString());
        viewpoint.position = node->position.getValue();
        viewpoint.orientation = node->orientation.getValue();
        viewpoint.fieldOfViewRadians = node->fieldOfView.getValue();
        m_viewpoints.push_back(viewpoint);
    }
}

void VrmlScene::countShapes()
{
    SoSearchAction search;
    search.setType(SoVRMLShape::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(m_root);
    // There is one path per place where a node occurs, so a shape defined once and used twice more
    // counts 3. An Inventor file without VRML Shape nodes counts 0.
    m_shapes = search.getPaths().getLength();
}

SbBox3f VrmlScene::boundingBox() const
{
    if (m_root == nullptr)
        return SbBox3f();
    // The action needs a viewport; its size matters only to nodes measured in pixels.
    SoGetBoundingBoxAction box(SbViewportRegion(512, 512));
    box.apply(m_root);
    return box.getBoundingBox();
}

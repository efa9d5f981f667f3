/*
 * Connects a host document with the view that draws it. The database is turned into a read-only
 * scene shared with the view, and the change count and space noted at that time tell later whether
 * the scene is out of date. The constructor builds the first scene at once, so the document must
 * already have its database. The static read stands apart: it loads a file and hands the database
 * to the caller.
 */
#include "gui/DrawingDocument.h"

#include "gui/DrawingSceneBuilder.h"
#include "gui/DrawingView.h"
#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApDocument.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AdsCodes.h"
#include "host/db/resbuf.h"
#include "host/dxf/DxfDrawing.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acedGetVar.h"
#include "host/ed/acgsGetGsView.h"

namespace
{
QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The number of the current viewport, as the export reads it; 0 when there is none.
int currentViewport()
{
    resbuf value{};
    // The value is read as a short only when the result says it holds one.
    if (acedGetVar(L"cvport", &value) != RTNORM || value.restype != RTSHORT)
        return 0;
    return value.resval.rint;
}

QVector3D sceneVector(const AcGePoint3d& p, const std::array<double, 3>& origin)
{
    // The origin is taken off in double precision before narrowing, so that drawings far from zero
    // keep their detail.
    return QVector3D(float(p.x - origin[0]), float(p.y - origin[1]), float(p.z - origin[2]));
}
} // namespace

std::unique_ptr<AcDbDatabase> DrawingDocument::read(const QString& path, QString& error,
                                                    QStringList& problems)
{
    DxfIssues issues;
    AcDbDatabase* read = nullptr;
    const Acad::ErrorStatus status = readDxfDrawing(path.toStdWString().c_str(), read, issues);
    // Ownership is taken before the status is looked at, so a database returned along with an
    // error is freed on the way out.
    std::unique_ptr<AcDbDatabase> database(read);
    const std::string name = path.toStdString();
    if (status == Acad::eFileNotFound)
        error = path + ": no such file";
    else if (status != Acad::eOk || !database)
        error = issues.empty() ? path + ": the drawing cannot be read"
                               : fromUtf8(issues.report(name)).trimmed();
    if (status != Acad::eOk || !database)
        return nullptr;
    // After a successful read the issues are passed on one by one as problems; after a failed one
    // they have gone into the error text instead.
    for (const DxfIssue& issue : issues.list())
        problems.append(fromUtf8(issue.text(name)));
    return database;
}

DrawingDocument::DrawingDocument(AcApDocument* document) : m_document(document)
{
    rebuildScene();
}

AcDbDatabase* DrawingDocument::database() const
{
    return m_document->database();
}

QString DrawingDocument::path() const
{
    return QString::fromStdWString(m_document->fileName());
}

DrawingView* DrawingDocument::view(QWidget* parent)
{
    if (m_view == nullptr)
    {
        // Made on the first call only, so a parent given later has no effect.
        m_view = new DrawingView(parent);
        m_view->setScene(m_scene);
    }
    return m_view;
}

void DrawingDocument::rebuildScene()
{
    // Noted before the scene is built, so a change made during building would still be seen as new
    // by rebuildIfChanged.
    m_sceneChanges = database()->changeCount();
    m_sceneSpace = database()->currentSpaceId();
    m_scene = std::make_shared<const DrawingScene>(buildDrawingScene(*database()));
    if (m_view != nullptr)
        m_view->setScene(m_scene);
}

void DrawingDocument::rebuildIfChanged()
{
    if (database()->changeCount() == m_sceneChanges)
        return;
    // Compared before rebuildScene overwrites m_sceneSpace. The camera is set anew only when the
    // space has changed; after other edits just the scene is replaced.
    const bool otherSpace = database()->currentSpaceId() != m_sceneSpace;
    rebuildScene();
    if (otherSpace)
        showActiveView();
}

void DrawingDocument::showActiveView()
{
    if (m_view == nullptr)
        return;
    AcGsView camera;
    // The host's view parameters belong to its current drawing, so they are used only when that is
    // this one. Otherwise, or when there are none, the view shows the top.
    if (acdbCurDwg() != database() || !acgsGetViewParameters(currentViewport(), &camera))
    {
        m_view->setStandardView(ViewCamera::Standard::kTop);
        return;
    }
    const auto& origin = m_scene->origin;
    // A direction, so unlike the position and target it is not shifted by the scene's origin.
    const AcGeVector3d up = camera.upVector();
    m_view->showSavedView(sceneVector(camera.position(), origin),
                          sceneVector(camera.target(), origin),
                          QVector3D(float(up.x), float(up.y), float(up.z)),
                          float(camera.fieldWidth()), float(camera.fieldHeight()));
}

bool DrawingDocument::isModified() const
{
    return m_document->isModified();
}

bool DrawingDocument::save(QString& error)
{
    DxfIssues issues;
    if (saveDxfDrawing(database(), issues) == Acad::eOk)
    {
        // Reached only after a successful save, so a failed one leaves the modified state as it
        // was.
        m_document->markSaved();
        return true;
    }
    error = issues.empty() ? path() + ": the drawing cannot be saved"
                           : fromUtf8(issues.report(path().toStdString())).trimmed();
    return false;
}

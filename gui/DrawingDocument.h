#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "host/db/AcDbObjectId.h"

class AcApDocument;
class AcDbDatabase;
class DrawingScene;
class DrawingView;
class QWidget;

// The window's side of one open drawing of the host's document manager: the scene built from its
// database and the view showing it. The document belongs to the document manager.
class DrawingDocument
{
  public:
    // Reads the DXF file at `path` into a new database. Null, with the reason in `error`, when
    // there is no drawing; the problems of a file read despite damage go to `problems`.
    static std::unique_ptr<AcDbDatabase> read(const QString& path, QString& error,
                                              QStringList& problems);

    explicit DrawingDocument(AcApDocument* document);

    AcApDocument* document() const { return m_document; }
    AcDbDatabase* database() const;
    QString path() const;
    // Made on first use; parented to `parent` (the window's tabs).
    DrawingView* view(QWidget* parent);
    DrawingView* existingView() const { return m_view; }

    // Builds the scene anew when the database changed since the last build; when the current
    // space changed (TILEMODE), the view moves to that space's current viewport as well.
    void rebuildIfChanged();
    // Sets the view's camera to the drawing's current viewport; zoom extents from the top when it
    // has none. The drawing must be the current one.
    void showActiveView();
    bool isModified() const;
    // Saves the changes into the drawing's file (the previous file kept as .bak); false with the
    // reason in `error`.
    bool save(QString& error);

  private:
    void rebuildScene();

    AcApDocument* m_document;
    std::shared_ptr<const DrawingScene> m_scene;
    std::uint64_t m_sceneChanges = 0;
    AcDbObjectId m_sceneSpace;
    DrawingView* m_view = nullptr;
};

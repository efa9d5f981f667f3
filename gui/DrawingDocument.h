#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class AcDbDatabase;
class DrawingScene;
class DrawingView;
class QWidget;

// One open drawing of the window: its database, the scene built from it and the view showing it.
class DrawingDocument
{
  public:
    // Reads the DXF file at `path`. Null, with the reason in `error`, when there is no drawing to
    // show; a file read despite damage gives a document whose problems() list it.
    static std::unique_ptr<DrawingDocument> open(const QString& path, QString& error);
    ~DrawingDocument();

    const QString& path() const { return m_path; }
    AcDbDatabase* database() const { return m_database.get(); }
    const QStringList& problems() const { return m_problems; }
    // Made on first use; parented to `parent` (the window's tab).
    DrawingView* view(QWidget* parent);
    DrawingView* existingView() const { return m_view; }

    // Builds the scene anew from the database (after a change) and gives it to the view.
    void rebuildScene();
    // Sets the view's camera to the drawing's current viewport (the view the drawing was saved
    // in); zoom extents from the top when it has none. The drawing must be the working one.
    void showActiveView();
    // Changed objects not yet saved.
    bool isModified() const;
    // Saves the changes into the drawing's file (the previous file kept as .bak); false with the
    // reason in `error`.
    bool save(QString& error);

  private:
    DrawingDocument(QString path, std::unique_ptr<AcDbDatabase> database);

    QString m_path;
    std::unique_ptr<AcDbDatabase> m_database;
    QStringList m_problems;
    std::shared_ptr<const DrawingScene> m_scene;
    DrawingView* m_view = nullptr;
};

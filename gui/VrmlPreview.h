#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class VrmlScene;
class VrmlView;

// The preview tab of a written VRML file: the scene as a VRML97 viewer shows it, starting at its
// first viewpoint, a list of the viewpoints to jump to, and the file's parse errors when it has
// any.
class VrmlPreview : public QWidget
{
    Q_OBJECT

  public:
    explicit VrmlPreview(QWidget* parent = nullptr);
    ~VrmlPreview() override;

    // Reads the file and shows it; false when it cannot be read or does not parse (the panel
    // then lists why).
    bool load(const QString& path);
    // Why a file is not shown, from its first bytes (VrmlScene::notShownReason); empty for a file
    // the preview reads.
    static QString notShownReason(const QString& path);
    const VrmlScene* scene() const { return m_scene.get(); }
    VrmlView* view() const { return m_view; }
    QComboBox* viewpointList() const { return m_viewpoints; }
    QListWidget* errorList() const { return m_errors; }

  private:
    std::shared_ptr<VrmlScene> m_scene;
    VrmlView* m_view;
    QComboBox* m_viewpoints;
    QLabel* m_summary;
    QListWidget* m_errors;
};

/*
 * Shows one VRML file in a panel: a viewpoint list and summary above the view, parse errors below.
 * load reads the file into a shared scene, refills the widgets from it and hands it to the view,
 * while the connections made in the constructor pass the user's choices straight to the view.
 */
#include "gui/VrmlPreview.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/VrmlScene.h"
#include "gui/VrmlView.h"

VrmlPreview::VrmlPreview(QWidget* parent)
    : QWidget(parent), m_view(new VrmlView(this)), m_viewpoints(new QComboBox(this)),
      m_summary(new QLabel(this)), m_errors(new QListWidget(this))
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Viewpoint:"), this));
    bar->addWidget(m_viewpoints, 1);
    auto* viewAll = new QPushButton(tr("View all"), this);
    bar->addWidget(viewAll);
    bar->addWidget(m_summary, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_errors);
    m_errors->setMaximumHeight(120);
    m_errors->hide();
    // `activated` fires only when the user chooses an entry, so refilling the list in load does
    // not move the camera.
    connect(m_viewpoints, &QComboBox::activated, m_view, &VrmlView::goToViewpoint);
    connect(viewAll, &QPushButton::clicked, m_view, &VrmlView::viewAll);
}

VrmlPreview::~VrmlPreview() = default;

QString VrmlPreview::notShownReason(const QString& path)
{
    return VrmlScene::notShownReason(path);
}

bool VrmlPreview::load(const QString& path)
{
    QString error;
    m_scene = VrmlScene::read(path, error);
    m_viewpoints->clear();
    m_errors->clear();
    // No scene at all means the file could not be read; one that was read but not parsed goes on
    // below, with its errors listed.
    if (!m_scene)
    {
        m_errors->addItem(error);
        m_errors->show();
        m_summary->setText(tr("%1: cannot be read").arg(QFileInfo(path).fileName()));
        m_view->setScene(nullptr);
        return false;
    }
    // Every viewpoint gets a row, even one with neither description nor name, so that the row
    // number passed to goToViewpoint matches its index in the scene.
    for (const VrmlScene::Viewpoint& viewpoint : m_scene->viewpoints())
        m_viewpoints->addItem(viewpoint.description.isEmpty() ? viewpoint.name
                                                              : viewpoint.description);
    m_viewpoints->setEnabled(!m_scene->viewpoints().empty());
    m_errors->addItems(m_scene->errors());
    m_errors->setVisible(!m_scene->errors().isEmpty());
    // tr fills in %n; arg then takes both strings in one pass, so a "%2" within a file name is
    // left alone. A packed file can read "part.wrl (gzip): 12 shape(s)".
    m_summary->setText(tr("%1%2: %n shape(s)", nullptr, m_scene->shapeCount())
                           .arg(QFileInfo(path).fileName(),
                                (m_scene->format() == QLatin1String("VRML 2.0")
                                     ? QString()
                                     : QStringLiteral(" (") + m_scene->format() + ")") +
                                    (m_scene->wasCompressed() ? tr(" (gzip)") : QString())));
    m_view->setScene(m_scene);
    // A scene without a root has been handed to the view too, but counts as a failure for the
    // caller.
    return m_scene->root() != nullptr;
}

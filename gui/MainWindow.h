#pragma once
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

#include "gui/MouseSelection.h"

class CommandLine;
class DrawingDocument;
class DrawingView;
class HostSession;
class ProgressMeter;
class QMenu;
class QTabWidget;
class VrmlPreview;

// The desktop window of `lumora gui`: drawings as tabs in the middle, each in its drawing view,
// previews of exported files as tabs beside them, the command line docked below, the File and
// View menus and the status bar with the host's progress meter. Exports need the process's
// HostSession.
class MainWindow : public QMainWindow, public MouseSelection
{
    Q_OBJECT

  public:
    MainWindow();
    ~MainWindow() override;

    // Opens a drawing in a new tab and makes it current; false (with a message in the window)
    // when it cannot be read.
    bool openDrawing(const QString& path);
    // Opens a VRML file in a preview tab; false when it cannot be read or does not parse (the tab
    // then lists why).
    bool openPreview(const QString& path);
    // Runs one command-line line, as if typed.
    void runLine(const QString& line);
    // Runs each line of a script file in turn; false when it cannot be read.
    bool runScript(const QString& path);

    DrawingDocument* currentDocument() const;
    DrawingView* currentView() const;
    VrmlPreview* currentPreview() const;
    CommandLine* commandLine() const { return m_commandLine; }
    QTabWidget* tabs() const { return m_tabs; }
    const ProgressMeter& progressMeter() const { return *m_meter; }
    const QString& lastExport() const { return m_lastExport; }
    // Messages shown to the user (errors in boxes, or in the command line while a script runs).
    const QStringList& messages() const { return m_messages; }

    // Exports the current drawing's selected entities to `path` and previews the file.
    bool exportSelection(const QString& path);

    bool selectEntities(std::vector<AcDbObjectId>& ids) override;
    bool pickEntity(AcDbObjectId& id, AcGePoint3d& point) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void updateRecentMenu();
    void rememberRecent(const QString& path);
    void showMessage(const QString& title, const QString& text);
    void activateTab(int index);
    bool closeTab(int index);
    bool askToSave(DrawingDocument& document);
    bool runLocalCommand(const QString& name, const QStringList& arguments);
    void selectInRectangle(const QStringList& arguments, bool crossing);

    QTabWidget* m_tabs;
    CommandLine* m_commandLine;
    std::unique_ptr<ProgressMeter> m_meter;
    QMenu* m_recentMenu = nullptr;
    std::vector<std::unique_ptr<DrawingDocument>> m_documents;
    QString m_lastExport;
    QStringList m_messages;
    bool m_scriptRunning = false;
};

#pragma once
#include <QMainWindow>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "gui/WindowInput.h"

class AcApDocument;
class CommandLine;
class DrawingDocument;
class DrawingView;
class ProgressMeter;
class QtDialogBackend;
class QMenu;
class QTabWidget;
class VrmlPreview;

// The desktop window of `lumora gui`, the host's window: the open drawings of the document
// manager as tabs, each in its drawing view, previews of VRML files as tabs beside them, the
// host's command line docked below (the same commands, LISP and scripts as the shell), the File
// and View menus, the pull-down menus the loaded menu groups bring (the module's LUMORA menu) and
// the status bar with the host's progress meter.
//
// The mouse answers the host's selection prompts: at "Select objects: " each click, window and
// crossing (Shift: removal) becomes the handles it picked, Enter or a right click ends the
// selection; at other prompts of a command a click on an entity answers with its handle. Entities
// selected at the Command prompt are the selection the next command's "Select objects: " takes.
class MainWindow : public QMainWindow
{
    Q_OBJECT

  public:
    MainWindow();
    ~MainWindow() override;

    // Opens a drawing as a new current document; false (with a message in the window) when it
    // cannot be read.
    bool openDrawing(const QString& path);
    // Opens a VRML file in a preview tab; false when it cannot be read or does not parse (the tab
    // then lists why).
    bool openPreview(const QString& path);
    // Takes lines as if typed on the command line (one or more, separated by line breaks): at the
    // Command prompt they run at once; while a command asks, they answer it.
    void runLine(const QString& lines);
    // Runs a script file on the command line, its lines answering every prompt (file names too);
    // false when it cannot be read.
    bool runScript(const QString& path);

    // Messages go to the command line only, never into a box that waits for a click (a run with
    // --script or --screenshot).
    void setUnattended(bool unattended) { m_unattended = unattended; }

    DrawingDocument* currentDocument() const;
    DrawingView* currentView() const;
    VrmlPreview* currentPreview() const;
    CommandLine* commandLine() const { return m_commandLine; }
    QTabWidget* tabs() const { return m_tabs; }
    const ProgressMeter& progressMeter() const { return *m_meter; }
    const QString& lastExport() const { return m_lastExport; }
    // Messages shown to the user (errors in boxes, or on the command line while a script runs).
    const QStringList& messages() const { return m_messages; }
    // The pull-down menus of the loaded menu groups, by group name.
    const std::map<std::wstring, QMenu*>& groupMenus() const { return m_groupMenus; }
    // The dialogs' windows, modal to this window (tests watch what it shows).
    QtDialogBackend& dialogs() { return *m_dialogs; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void registerWindowCommands();
    void updateRecentMenu();
    void rememberRecent(const QString& path);
    void showMessage(const QString& title, const QString& text);
    void activateTab(int index);
    bool closeTab(int index);
    bool askToSave(DrawingDocument& document);
    void processLines();
    void afterCommand();
    void syncDocuments();
    void syncMenus();
    void connectView(DrawingView* view);
    void promptShown(const QString& prompt);
    void answerWithMouse(DrawingView* view, const std::vector<int>& added,
                         const std::vector<int>& removed);
    void chooseExportFile();

    int previewCommand();
    int zoomCommand();
    int viewCommand();
    int selectCommand();
    int quitCommand();

    WindowInput m_input;
    QTabWidget* m_tabs;
    CommandLine* m_commandLine;
    std::unique_ptr<ProgressMeter> m_meter;
    std::unique_ptr<QtDialogBackend> m_dialogs;
    QMenu* m_recentMenu = nullptr;
    std::map<std::wstring, QMenu*> m_groupMenus;
    std::map<AcApDocument*, std::unique_ptr<DrawingDocument>> m_documents;
    // The host's current drawing when its tab was last brought to the front.
    AcApDocument* m_frontDocument = nullptr;
    QString m_lastExport;
    QString m_exportWritten; // by the last export, until the command ends
    QStringList m_messages;
    bool m_scriptRunning = false;
    bool m_unattended = false;
    bool m_processing = false;
    // While a command runs: the entities selected before it are still to be offered to its first
    // "Select objects: " prompt; they were; it asked for a selection or took a pick; SELECT kept
    // its selection.
    bool m_preselection = false;
    bool m_selectionOffered = false;
    bool m_selectionUsed = false;
    bool m_selectionKept = false;
    bool m_closing = false;
};

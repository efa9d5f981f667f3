#pragma once
#include <functional>

#include <QPointer>
#include <QWidget>

#include "host/ui/UiBackend.h"

class QDialog;

// The dialogs as Qt Widgets windows: each template becomes a real dialog laid out from it (dialog
// units scaled to the font), the widgets' events raise the messages of host/ui/UserInput.h and the
// model's changes show in the widgets. Colours come from QColorDialog, files from a QFileDialog
// (Qt's own, so that it can carry a dialog's extension template), message boxes from QMessageBox.
// Dialogs without an owner window are modal to `parent` (a program's main window) when given.
class QtDialogBackend : public UiBackend
{
  public:
    explicit QtDialogBackend(QWidget* parent = nullptr);

    SIZE dialogBaseUnits(const LOGFONT& font) override;
    SIZE textExtent(const LOGFONT& font, std::wstring_view text) override;
    void runModal(CDialog& dialog) override;
    int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override;
    bool chooseColor(HWND owner, COLORREF& color) override;
    UINT trackPopupMenu(const MenuTemplate::Item& popup, int x, int y, HWND owner) override;
    int runFileDialog(CFileDialog& dialog) override;

    // For tests and screenshots: called with every window the backend shows (a dialog, a file
    // dialog, a message box, the colour dialog, a menu) once it is on the screen, from its event
    // loop; it may act on the window and close it.
    std::function<void(QWidget& window)> onShown;

  private:
    QWidget* parentFor(HWND owner) const;
    void announce(QWidget& window);

    QPointer<QWidget> m_parent;
};

// The backend made by the shared library, for programs that load it at run time only when a
// display is there (C linkage: "lumoraCreateQtDialogBackend"). Creates the QApplication when there
// is none yet.
extern "C" UiBackend* lumoraCreateQtDialogBackend();

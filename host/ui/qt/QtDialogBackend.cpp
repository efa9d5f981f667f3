/*
 * Shows the dialog model's windows through nested Qt event loops. A model dialog is wrapped in a
 * Qt window whose mirror turns its controls into widgets: input travels from a widget to the
 * model, and the model's change notices travel back, including the one that ends the loop. A file
 * dialog uses the same mirror as an overlay on Qt's own dialog. Windows live on the stack and are
 * passed to announce before exec, because exec blocks until they close.
 */
#include "host/ui/qt/QtDialogBackend.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>

#include "host/ui/CDialog.h"
#include "host/ui/CFileDialog.h"
#include "host/ui/UserInput.h"
#include "host/ui/qt/QtFonts.h"
#include "host/ui/qt/QtWindowMirror.h"

namespace
{
// The window of a modal dialog: Escape and closing ask the dialog to cancel (it decides), F1 asks
// for help, and the dialog's EndDialog closes the window.
class ModelDialog : public QDialog, public WindowObserver
{
  public:
    // The model's window must already exist, as it is read without a check. The mirror leaves the
    // geometry of its root alone, so the client widget is sized here.
    ModelDialog(CDialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog)
    {
        HWND window = dialog.GetSafeHwnd();
        setWindowTitle(qtText(window->text));
        setFixedSize(window->rect.Width(), window->rect.Height());
        if (window->font)
            setFont(qtFont(window->font->logFont));
        // The client area: one widget that stands for the dialog's window.
        m_client = QtWindowMirror::paintedWidget(window, this);
        m_client->setGeometry(0, 0, window->rect.Width(), window->rect.Height());
        m_mirror = std::make_unique<QtWindowMirror>(window, m_client);
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
        QObject::connect(help, &QShortcut::activated, [window] { userPressHelp(window); });
        if (!(window->exStyle & WS_EX_CONTEXTHELP))
            setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        addWindowObserver(this);
    }
    ~ModelDialog() override { removeWindowObserver(this); }

    void windowChanged(HWND window, WindowChange change) override
    {
        // The notice can arrive inside a widget's own signal handler, so closing waits for the
        // event loop. The timer is bound to this window and is dropped if the window goes first;
        // the result is read when it fires.
        if (window == m_dialog.GetSafeHwnd() && change == WindowChange::kEnded)
            QTimer::singleShot(0, this, [this] { done(m_dialog.modalResult()); });
        if (window == m_dialog.GetSafeHwnd() && change == WindowChange::kInvalidated)
            update();
    }
    // Qt calls this for Escape and for the close button. The base version is not called, so the
    // window stays open unless the model ends the dialog, which comes back as kEnded.
    void reject() override
    {
        if (m_dialog.GetSafeHwnd())
            userPressCancel(m_dialog.GetSafeHwnd());
    }
    void accept() override
    {
        if (m_dialog.GetSafeHwnd())
            userPressOk(m_dialog.GetSafeHwnd());
    }

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        QDialog::paintEvent(event);
        m_client->update();
    }

  private:
    CDialog& m_dialog;
    QWidget* m_client = nullptr;
    // Destroyed before the base class deletes the child widgets, so the mirror stops listening
    // while its widgets still exist.
    std::unique_ptr<QtWindowMirror> m_mirror;
};

// The platform's file dialog with a dialog's extension over it: its controls stand where the
// extension's window places them, and every resize is a new layout the extension hears (WM_SIZE).
class ExtendedFileDialog : public QFileDialog
{
  public:
    ExtendedFileDialog(CFileDialog& dialog, QWidget* parent) : QFileDialog(parent), m_dialog(dialog)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::DontConfirmOverwrite, true);
        setAcceptMode(dialog.isSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QStringList filters;
        // "Scenes" with "*.wrl;*.vrml" becomes "Scenes (*.wrl *.vrml)", since Qt separates
        // patterns by spaces. A description with its own parenthesis is passed on unchanged.
        for (const auto& [description, pattern] : dialog.filters())
            // Qt reads the patterns from the parentheses; a description may hold them already.
            filters << (description.find(L'(') != std::wstring::npos
                            ? qtText(description)
                            : qtText(description + L" (" + pattern + L")").replace(';', ' '));
        setNameFilters(filters);
        if (!dialog.m_ofn.lpstrInitialDir.empty())
            setDirectory(qtText(dialog.m_ofn.lpstrInitialDir));
        if (!dialog.m_ofn.lpstrFile.empty())
            selectFile(qtText(dialog.m_ofn.lpstrFile));
        if (!dialog.m_ofn.lpstrDefExt.empty())
            setDefaultSuffix(qtText(dialog.m_ofn.lpstrDefExt));
        // Room below the standard buttons for the extension's controls.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        {
            QMargins margins = grid->contentsMargins();
            margins.setBottom(margins.bottom() + 40);
            grid->setContentsMargins(margins);
        }
        showColumnsWhole();
        // At least 640 by 420: a hint of 500 by 450 gives 640 by 450. The size must be settled
        // before createWindows, which receives it.
        resize(sizeHint().expandedTo(QSize(640, 420)));
        dialog.createWindows({width(), height()});
        if (HWND extension = dialog.GetSafeHwnd())
        {
            m_overlay = QtWindowMirror::paintedWidget(extension, this);
            m_overlay->setGeometry(rect());
            m_mirror = std::make_unique<QtWindowMirror>(extension, m_overlay);
            m_overlay->raise();
        }
    }

    void accept() override
    {
        // Only the base call can close the dialog, so an empty selection or a path the model
        // refuses leaves it open for another choice. Just the first selected file is offered to
        // the model.
        const QStringList files = selectedFiles();
        if (files.isEmpty() || !m_dialog.acceptPath(modelText(files.front())))
            return;
        QFileDialog::accept();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFileDialog::resizeEvent(event);
        layoutExtension();
    }
    // Children count as visible only once the window is shown, so a layout made earlier masks the
    // overlay down to one pixel. This pass gives it the real mask.
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        layoutExtension();
    }

  private:
    // The size, type and date as wide as their texts ("VRML file", the whole date), whatever the
    // dialog's width; the name takes the rest.
    void showColumnsWhole()
    {
        auto* list = findChild<QTreeView*>("treeView");
        if (list == nullptr)
            return;
        QHeaderView* header = list->header();
        // Otherwise the last column would stretch as well and take width from column 0, the name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }

    QPushButton* cancelButton() const
    {
        for (QDialogButtonBox* box : findChildren<QDialogButtonBox*>())
            if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
                return cancel;
        return nullptr;
    }

    // The order matters: the Cancel button's place is reported before layoutWindows so that the
    // layout can use it, and the mask is taken afterwards from the widgets' new positions.
    void layoutExtension()
    {
        if (!m_overlay)
            return;
        m_overlay->setGeometry(rect());
        if (QPushButton* cancel = cancelButton())
        {
            // The button sits inside a button box, hence the mapping. QRect's right edge is
            // inclusive: left 500 and width 80 give right() 579, and the added 1 makes the
            // exclusive 580 that CRect uses.
            const QRect at(cancel->mapTo(this, QPoint(0, 0)), cancel->size());
            m_dialog.placeCancelButton(CRect(at.left(), at.top(), at.right() + 1, at.bottom() + 1));
        }
        m_dialog.layoutWindows({width(), height()});
        // Only the extension's controls take the pointer; the dialog below shows through.
        QRegion region;
        for (QWidget* child : m_overlay->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                region += child->geometry();
        // Qt takes an empty mask as no mask at all, and the overlay would then swallow the pointer
        // over the whole dialog; a single pixel avoids that.
        m_overlay->setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
        m_overlay->raise();
    }

    CFileDialog& m_dialog;
    QWidget* m_overlay = nullptr;
    std::unique_ptr<QtWindowMirror> m_mirror;
};

// A point in the dialogs' screen coordinates on the real screen: the dialogs' windows are placed
// by Qt, not where their coordinates say, so the point goes through the widget of `owner`.
QPoint screenPoint(int x, int y, HWND owner)
{
    QWidget* widget = owner ? QtWindowMirror::widgetShowing(owner) : nullptr;
    if (widget == nullptr)
        return QPoint(x, y);
    const CPoint origin = owner->screenOrigin();
    // With an origin of (100, 80), the point (130, 95) is (30, 15) inside the widget, wherever Qt
    // put it.
    return widget->mapToGlobal(QPoint(x - origin.x, y - origin.y));
}

QMessageBox::Icon iconOf(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

QtDialogBackend::QtDialogBackend(QWidget* parent) : m_parent(parent)
{
    setSysColor(COLOR_HIGHLIGHT, modelColor(QApplication::palette().color(QPalette::Highlight)));
    setSysColor(COLOR_WINDOWTEXT, modelColor(QApplication::palette().color(QPalette::WindowText)));
}

// The owner is not used. A running modal window comes first so that a nested dialog stacks above
// it; otherwise the main window is taken, which is null when none was given or it is gone.
QWidget* QtDialogBackend::parentFor(HWND) const
{
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    return m_parent;
}

// Called before exec: the zero timer fires in the loop that exec starts. Being bound to the
// window, it cannot fire after the window is destroyed.
void QtDialogBackend::announce(QWidget& window)
{
    if (onShown)
        QTimer::singleShot(0, &window, [this, &window] { onShown(window); });
}

SIZE QtDialogBackend::dialogBaseUnits(const LOGFONT& font)
{
    const QFontMetrics metrics(qtFont(font));
    // Averages 52 letters with rounding: a width of 364 gives 364 / 26 = 14 and (14 + 1) / 2 = 7,
    // while 390 gives 8. The floor of 1 below keeps the units from becoming zero.
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dialog units: a quarter of the average character width, an eighth of the character height.
    return {std::max(1, (width / 26 + 1) / 2), std::max(1, metrics.height())};
}

SIZE QtDialogBackend::textExtent(const LOGFONT& font, std::wstring_view text)
{
    const QFontMetrics metrics(qtFont(font));
    const QString shown = QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(shown), metrics.height()};
}

void QtDialogBackend::runModal(CDialog& dialog)
{
    ModelDialog window(dialog, parentFor(dialog.GetSafeHwnd()));
    announce(window);
    window.exec();
}

int QtDialogBackend::messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                                UINT type)
{
    QMessageBox box(iconOf(type), qtText(caption), qtText(text), QMessageBox::NoButton,
                    parentFor(owner));
    switch (type & MB_TYPEMASK)
    {
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    announce(box);
    switch (box.exec())
    {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
}

bool QtDialogBackend::chooseColor(HWND owner, COLORREF& color)
{
    QColorDialog dialog(qtColor(color), parentFor(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    announce(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = modelColor(dialog.selectedColor());
    return true;
}

UINT QtDialogBackend::trackPopupMenu(const MenuTemplate::Item& popup, int x, int y, HWND owner)
{
    QMenu menu(parentFor(owner));
    for (const MenuTemplate::Item& item : popup.items)
    {
        if (item.separator)
            menu.addSeparator();
        else if (item.items.empty())
            menu.addAction(qtText(item.text))->setData(item.id);
    }
    announce(menu);
    QAction* chosen = menu.exec(screenPoint(x, y, owner));
    return chosen ? chosen->data().toUInt() : 0;
}

int QtDialogBackend::runFileDialog(CFileDialog& dialog)
{
    ExtendedFileDialog window(dialog, parentFor(dialog.m_ofn.hwndOwner));
    announce(window);
    const int result = window.exec();
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

extern "C" UiBackend* lumoraCreateQtDialogBackend()
{
    if (!QApplication::instance())
    {
        // QApplication keeps references to these for its whole life, so they must be static. The
        // application object is never deleted here.
        static int argc = 1;
        static char name[] = "lumora";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    // Built on the first call, after the application exists, since its constructor reads the
    // palette. Later calls return the same object, which the caller must not delete.
    static QtDialogBackend backend;
    return &backend;
}

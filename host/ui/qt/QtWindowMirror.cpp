/*
 * Keeps a tree of Qt widgets in step with the tree of model windows below one root. Building walks
 * the windows once, makes a widget for each that needs one and fills it by refresh. After that a
 * user's action goes from a Qt signal to a user function of the model, and the model's change
 * notices come back through windowChanged to refresh. The flag m_updating marks changes made by
 * refresh, so that signals they raise are not taken for user input. The root's widget belongs to
 * the caller, the rest to their Qt parents.
 */
#include "host/ui/qt/QtWindowMirror.h"

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>

#include "host/ui/AfxResources.h"
#include "host/ui/CWnd.h"
#include "host/ui/UserInput.h"
#include "host/ui/qt/QtFonts.h"

namespace
{
// A widget whose window paints through WM_PAINT: the fills are drawn under its children.
class PaintedWindow : public QWidget
{
  public:
    PaintedWindow(HWND window, QWidget* parent) : QWidget(parent), m_window(window) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // Sent first, because the fills read below belong to this paint; later fills cover earlier
        // ones.
        SendMessageW(m_window, WM_PAINT);
        QPainter painter(this);
        for (const CDC::Fill& fill : m_window->painting)
            painter.fillRect(
                QRect(fill.rect.left, fill.rect.top, fill.rect.Width(), fill.rect.Height()),
                qtColor(fill.color));
    }

  private:
    HWND m_window;
};

// A static control: a label, which reports clicks, pointer moves and the cursor when it notifies.
class StaticLabel : public QLabel
{
  public:
    StaticLabel(HWND window, QWidget* parent) : QLabel(parent), m_window(window)
    {
        // Without tracking Qt reports moves only while a button is held, and hovering would go
        // unnoticed.
        setMouseTracking(true);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            userClick(m_window);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        userMoveMouse(m_window, CPoint(at.x(), at.y()));
        // Read after the move was delivered, since the model may change the cursor while handling
        // it.
        setCursor(GetCursor() && GetCursor()->shape == IDC_HAND ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor);
    }
    void leaveEvent(QEvent*) override
    {
        // The pointer left: the control hears a move outside its client area.
        userMoveMouse(m_window, CPoint(-1, -1));
    }

  private:
    HWND m_window;
};

// A colour swatch: a sunken frame over the colour its dialog paints.
class Swatch : public QLabel
{
  public:
    Swatch(HWND window, QWidget* parent) : QLabel(parent), m_window(window)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            userClick(m_window);
    }

  private:
    HWND m_window;
};

QPixmap bitmapPixmap(const std::wstring& name)
{
    const BitmapTemplate* bitmap = AfxFindBitmap(name);
    if (!bitmap)
        return {};
    QImage image(bitmap->width, bitmap->height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and those for which pixel() returns false are never
    // written below.
    image.fill(Qt::transparent);
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x)
        {
            COLORREF color = 0;
            if (bitmap->pixel(x, y, color))
                image.setPixelColor(x, y, qtColor(color));
        }
    // Each side is doubled as long as the result is at most 16: 8 by 8 becomes 16 by 16, while 9
    // by 8 becomes 9 by 16.
    return QPixmap::fromImage(
        image.scaled(bitmap->width * 2 > 16 ? bitmap->width : bitmap->width * 2,
                     bitmap->height * 2 > 16 ? bitmap->height : bitmap->height * 2));
}

// A label's text without the "&" that marks its access key ("&&" stands for "&").
QString labelText(const std::wstring& text)
{
    QString shown;
    const QString source = qtText(text);
    for (qsizetype i = 0; i < source.size(); ++i)
    {
        // Skips the mark and copies what follows: "&Save" gives "Save" and "R&&D" gives "R&D". A
        // lone "&" at the end is dropped by the next branch.
        if (source[i] == '&' && i + 1 < source.size())
            ++i;
        else if (source[i] == '&')
            continue;
        shown += source[i];
    }
    return shown;
}

std::vector<QtWindowMirror*>& liveMirrors()
{
    static std::vector<QtWindowMirror*> mirrors;
    return mirrors;
}
} // namespace

QWidget* QtWindowMirror::paintedWidget(HWND window, QWidget* parent)
{
    return new PaintedWindow(window, parent);
}

QtWindowMirror::QtWindowMirror(HWND root, QWidget* rootWidget) : m_root(root)
{
    m_widgets[root] = rootWidget;
    for (const auto& child : root->children)
        build(child.get(), rootWidget);
    refresh(root, WindowChange::kFont);
    // Registered only now, so no notice reaches a half-built tree.
    addWindowObserver(this);
    liveMirrors().push_back(this);
}

// The widgets stay with their Qt parents. Some of their handlers capture this mirror, so it must
// live as long as they can emit signals.
QtWindowMirror::~QtWindowMirror()
{
    std::erase(liveMirrors(), this);
    removeWindowObserver(this);
}

QWidget* QtWindowMirror::widgetShowing(HWND window)
{
    for (const QtWindowMirror* mirror : liveMirrors())
        if (QWidget* widget = mirror->widgetOf(window))
            return widget;
    return nullptr;
}

QWidget* QtWindowMirror::widgetOf(HWND window) const
{
    const auto found = m_widgets.find(window);
    return found == m_widgets.end() ? nullptr : found->second;
}

// Each mirror hears the changes of windows outside its tree too; walking up the parents tells
// whether one is its own.
bool QtWindowMirror::contains(HWND window) const
{
    for (HWND w = window; w; w = w->parent)
        if (w == m_root)
            return true;
    return false;
}

void QtWindowMirror::build(HWND window, QWidget* parent)
{
    QWidget* widget = makeWidget(window, parent);
    if (!widget)
        return;
    // Named after the control's id, for tests and accessibility tools.
    widget->setObjectName(QString::number(window->id));
    m_widgets[window] = widget;
    // Children come before the refresh, because kTools looks up the widgets of the tools' owners,
    // which are found only once built. A window without a widget is skipped together with its
    // children.
    for (const auto& child : window->children)
        build(child.get(), widget);
    for (WindowChange change :
         {WindowChange::kGeometry, WindowChange::kText, WindowChange::kState, WindowChange::kFont,
          WindowChange::kEnabled, WindowChange::kVisible, WindowChange::kTools})
        refresh(window, change);
}

QWidget* QtWindowMirror::makeWidget(HWND window, QWidget* parent)
{
    switch (window->windowClass)
    {
    case WindowClass::kDialog:
        return new PaintedWindow(window, parent);
    case WindowClass::kText:
        return new StaticLabel(window, parent);
    case WindowClass::kGroupBox:
    {
        auto* box = new QGroupBox(parent);
        // Sent to the back, as the controls inside the frame may be siblings and would be covered.
        box->lower();
        return box;
    }
    case WindowClass::kEdit:
    {
        auto* edit = new QLineEdit(parent);
        // textEdited is raised by typing but not by setText, so a text set in refreshState is not
        // echoed to the model.
        QObject::connect(edit, &QLineEdit::textEdited,
                         [window](const QString& text) { userTypeText(window, modelText(text)); });
        return edit;
    }
    case WindowClass::kCheckBox:
    {
        auto* box = new QCheckBox(parent);
        // Qt has already toggled the box when clicked arrives. The refresh puts the model's state
        // back, in case the model kept the old one or chose another.
        QObject::connect(box, &QCheckBox::clicked,
                         [this, window]
                         {
                             userClick(window);
                             refresh(window, WindowChange::kState);
                         });
        return box;
    }
    case WindowClass::kRadioButton:
    {
        auto* button = new QRadioButton(parent);
        // Qt would otherwise uncheck every other radio button under the same parent, even one of
        // another group. With this off, a second click unchecks the button in Qt, which the
        // refresh after userClick corrects.
        button->setAutoExclusive(false);
        QObject::connect(button, &QRadioButton::clicked,
                         [this, window]
                         {
                             userClick(window);
                             refresh(window, WindowChange::kState);
                         });
        return button;
    }
    case WindowClass::kPushButton:
    case WindowClass::kBitmapButton:
    {
        auto* button = new QPushButton(parent);
        // An auto-default button would take over Enter when it has the focus; only the window's
        // style names the default here.
        button->setAutoDefault(false);
        button->setDefault(window->style & BS_DEFPUSHBUTTON);
        QObject::connect(button, &QPushButton::clicked, [window] { userClick(window); });
        return button;
    }
    case WindowClass::kComboList:
    {
        auto* combo = new QComboBox(parent);
        // activated is raised by the user's choice alone, not by setCurrentIndex.
        QObject::connect(combo, &QComboBox::activated,
                         [window](int index) { userSelect(window, index); });
        return combo;
    }
    case WindowClass::kSlider:
    {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(10);
        // valueChanged is also raised by setRange and setValue, so changes from refresh are
        // filtered out, as is a value the model already has.
        QObject::connect(slider, &QSlider::valueChanged,
                         [this, window](int value)
                         {
                             if (!m_updating && value != window->position)
                                 userSlide(window, value);
                         });
        return slider;
    }
    case WindowClass::kUpDown:
    {
        auto* arrows = new QWidget(parent);
        auto* layout = new QVBoxLayout(arrows);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (bool up : {true, false})
        {
            auto* button = new QToolButton(arrows);
            button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            button->setAutoRepeat(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            QObject::connect(button, &QToolButton::clicked, [window, up] { userStep(window, up); });
            layout->addWidget(button);
        }
        return arrows;
    }
    case WindowClass::kTab:
    {
        auto* tabs = new QTabBar(parent);
        tabs->setDrawBase(true);
        QObject::connect(tabs, &QTabBar::currentChanged,
                         [this, window, tabs](int index)
                         {
                             if (m_updating || index == window->selection)
                                 return;
                             // The model decides: the dialog may refuse the switch.
                             userChooseTab(window, index);
                             // With tab 0 selected and a refused click on tab 2, the selection is
                             // still 0 and the strip jumps back. The blocker keeps that jump from
                             // entering this handler again.
                             QSignalBlocker blocker(tabs);
                             tabs->setCurrentIndex(window->selection);
                         });
        return tabs;
    }
    case WindowClass::kSwatch:
        return new Swatch(window, parent);
    // A tool tip has no widget of its own: its texts are set on the widgets of its tools' owners.
    case WindowClass::kToolTip:
        return nullptr;
    }
    return nullptr;
}

void QtWindowMirror::windowChanged(HWND window, WindowChange change)
{
    if (!contains(window))
        return;
    if (change == WindowChange::kCreated)
    {
        // Skips a window already built along with its parent, and one whose parent has no widget.
        if (!widgetOf(window) && window->parent && widgetOf(window->parent))
        {
            build(window, widgetOf(window->parent));
            if (QWidget* widget = widgetOf(window))
                widget->show();
        }
        return;
    }
    if (change == WindowChange::kDestroyed)
    {
        if (window != m_root)
            if (QWidget* widget = widgetOf(window))
            {
                // The notice may come from this widget's own signal, so deletion waits for the
                // event loop. Hiding it now keeps it from painting a window that is gone.
                widget->hide();
                widget->deleteLater();
            }
        m_widgets.erase(window);
        return;
    }
    if (window->windowClass == WindowClass::kToolTip && window->parent)
    {
        refresh(window->parent, WindowChange::kTools);
        return;
    }
    refresh(window, change);
}

void QtWindowMirror::refreshLinkColour(HWND window, QWidget* widget)
{
    // The parent chooses the colour of a static text (WM_CTLCOLORSTATIC), as when it is painted.
    CDC dc(window);
    // The default, which stays in force when the parent sets no colour.
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    SendMessageW(window->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc),
                 reinterpret_cast<LPARAM>(window));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, qtColor(dc.GetTextColor()));
    widget->setPalette(palette);
}

void QtWindowMirror::refresh(HWND window, WindowChange change)
{
    QWidget* widget = widgetOf(window);
    if (!widget || m_updating)
        return;
    // Set for the whole switch: slider and tab handlers then ignore the signals raised here, and a
    // nested refresh returns at once instead of running later.
    m_updating = true;
    switch (change)
    {
    // The root is placed by its owner. A combo box with a template height of 80 and a hint of 25
    // becomes 25 high, one of height 20 stays at 20.
    case WindowChange::kGeometry:
        if (window == m_root)
            break;
        // A tab control's widget is its strip of tabs; the pages lie below it.
        // A drop-down list's template height includes its open list; closed, it is one line high.
        widget->setGeometry(window->rect.left, window->rect.top, window->rect.Width(),
                            window->windowClass == WindowClass::kTab ? 24
                            : window->windowClass == WindowClass::kComboList
                                ? std::min<int>(window->rect.Height(), widget->sizeHint().height())
                                : window->rect.Height());
        break;
    case WindowChange::kText:
    case WindowChange::kState:
        refreshState(window, widget);
        break;
    case WindowChange::kFont:
        if (window->font)
            widget->setFont(qtFont(window->font->logFont));
        break;
    case WindowChange::kEnabled:
        widget->setEnabled(window->enabled);
        break;
    case WindowChange::kVisible:
        if (window != m_root)
            widget->setVisible(window->visible);
        break;
    case WindowChange::kInvalidated:
        if (window->windowClass == WindowClass::kText && (window->style & SS_NOTIFY))
            refreshLinkColour(window, widget);
        widget->update();
        // Fills such as a swatch's colour are painted by the parent, under the child, so the
        // parent must repaint too.
        if (window->parent)
            if (QWidget* parent = widgetOf(window->parent))
                parent->update();
        break;
    case WindowChange::kStyle:
        if (window->windowClass == WindowClass::kText)
            refreshState(window, widget);
        break;
    case WindowChange::kFocus:
        if (GetFocus() == window && widget->isVisible())
            widget->setFocus(Qt::OtherFocusReason);
        break;
    case WindowChange::kCapture:
        break;
    case WindowChange::kTools:
        for (const auto& child : window->children)
            if (child->windowClass == WindowClass::kToolTip)
                for (const ToolTipTool& tool : child->tools)
                    if (QWidget* owner = widgetOf(tool.owner))
                        owner->setToolTip(qtText(tool.text));
        break;
    default:
        break;
    }
    // Every case must reach this line, so they end in break: a return would leave the flag set and
    // stop all later refreshes.
    m_updating = false;
}

// The casts rely on makeWidget creating matching widget types for each window class, so the two
// switches must change together.
void QtWindowMirror::refreshState(HWND window, QWidget* widget)
{
    switch (window->windowClass)
    {
    case WindowClass::kText:
    {
        auto* label = static_cast<QLabel*>(widget);
        label->setText(labelText(window->text));
        Qt::Alignment alignment = Qt::AlignLeft;
        if (window->style & SS_CENTER)
            alignment = Qt::AlignHCenter;
        else if (window->style & SS_RIGHT)
            alignment = Qt::AlignRight;
        label->setAlignment(alignment |
                            ((window->style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        if (window->style & SS_NOTIFY)
            refreshLinkColour(window, widget);
        break;
    }
    case WindowClass::kGroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(qtText(window->text).remove('&'));
        break;
    case WindowClass::kEdit:
    {
        auto* edit = static_cast<QLineEdit*>(widget);
        // setText moves the caret to the end, so it is skipped when the text is the same, as after
        // typing.
        if (edit->text() != qtText(window->text))
            edit->setText(qtText(window->text));
        // Qt wants a start and a length: 2 to 5 becomes start 2, length 3. An empty selection is
        // left alone.
        if (window->selectionEnd > window->selectionStart && GetFocus() == window)
            edit->setSelection(window->selectionStart,
                               window->selectionEnd - window->selectionStart);
        break;
    }
    case WindowClass::kCheckBox:
    case WindowClass::kRadioButton:
    {
        auto* button = static_cast<QAbstractButton*>(widget);
        button->setText(qtText(window->text));
        button->setChecked(window->check == BST_CHECKED);
        break;
    }
    case WindowClass::kPushButton:
        static_cast<QPushButton*>(widget)->setText(qtText(window->text));
        break;
    case WindowClass::kBitmapButton:
    {
        auto* button = static_cast<QPushButton*>(widget);
        const QPixmap pixmap = bitmapPixmap(window->bitmap);
        if (!pixmap.isNull())
        {
            button->setIcon(QIcon(pixmap));
            button->setToolTip(qtText(window->text).remove('&'));
            // A button narrower than 40 shows the icon alone; its caption is still found in the
            // tool tip.
            if (window->rect.Width() < 40)
                button->setText(QString());
            else
                button->setText(qtText(window->text));
        }
        else
            button->setText(qtText(window->text));
        break;
    }
    case WindowClass::kComboList:
    {
        auto* combo = static_cast<QComboBox*>(widget);
        QSignalBlocker blocker(combo);
        if (combo->count() != static_cast<int>(window->items.size()))
        {
            combo->clear();
            for (const std::wstring& item : window->items)
                combo->addItem(qtText(item));
        }
        // Set after filling, since the first item added to an empty combo box becomes current. A
        // selection of -1 shows none.
        combo->setCurrentIndex(window->selection);
        break;
    }
    case WindowClass::kSlider:
    {
        auto* slider = static_cast<QSlider*>(widget);
        // The range goes first because setValue clamps: position 150 would end at 99 if an old
        // range of 0 to 99 still held.
        slider->setRange(window->rangeMin, window->rangeMax);
        slider->setValue(window->position);
        break;
    }
    case WindowClass::kTab:
    {
        auto* tabs = static_cast<QTabBar*>(widget);
        QSignalBlocker blocker(tabs);
        // With 5 tabs shown and 3 items, the last two tabs go and the other captions are rewritten
        // in place.
        while (tabs->count() > static_cast<int>(window->items.size()))
            tabs->removeTab(tabs->count() - 1);
        for (std::size_t i = 0; i < window->items.size(); ++i)
        {
            const QString caption = qtText(window->items[i]);
            if (static_cast<int>(i) < tabs->count())
                tabs->setTabText(static_cast<int>(i), caption);
            else
                tabs->addTab(caption);
        }
        // Comes last, because adding or removing tabs can move the current one.
        tabs->setCurrentIndex(window->selection);
        break;
    }
    default:
        break;
    }
}

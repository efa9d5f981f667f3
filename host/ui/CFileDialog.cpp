/*
 * Builds and runs a save or open dialog out of model windows and turns the user's answer into a
 * path. DoModal hands the object to the current backend, which works through the public methods:
 * createWindows first, layoutWindows on resizes, acceptPath for the answer. The settings and the
 * result share m_ofn, which outlives the windows, while m_frame exists only between createWindows
 * and destroyWindows. With a child template, this object is itself attached to the child window,
 * so m_hWnd tells whether there is one to notify.
 */
#include "host/ui/CFileDialog.h"

#include <filesystem>

#include "host/ui/AfxResources.h"
#include "host/ui/UiBackend.h"
#include "host/win/WidePath.h"

namespace
{
// A part is stored only when its closing bar is reached, so text after the last bar is dropped.
// "A|*.a|B|*.b||" gives the parts A, *.a, B, *.b and an empty one; the loop pairs the first four
// and leaves the fifth, which has no partner. A pair with an empty description is skipped.
std::vector<std::pair<std::wstring, std::wstring>> splitFilter(const wchar_t* filter)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    if (!filter)
        return pairs;
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t* c = filter; *c; ++c)
    {
        if (*c == L'|')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += *c;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty())
            pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

// The window owns its CWnd through ownObject, and the two point at each other. Moving the returned
// pointer into the frame's children keeps both links valid, because the HWND__ itself stays at its
// address.
std::unique_ptr<HWND__> standardControl(WindowClass kind, int id, const wchar_t* text, HWND frame)
{
    auto window = std::make_unique<HWND__>();
    window->windowClass = kind;
    window->id = id;
    window->text = text;
    window->style = WS_CHILD | WS_VISIBLE;
    window->parent = frame;
    window->font = frame->font;
    window->ownObject = std::make_unique<CWnd>();
    window->object = window->ownObject.get();
    window->ownObject->m_hWnd = window.get();
    return window;
}
} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension,
                         const wchar_t* fileName, DWORD flags, const wchar_t* filter, CWnd* parent,
                         DWORD structSize)
    : CDialog(0, parent), m_bOpenFileDialog(openFileDialog), m_filters(splitFilter(filter))
{
    m_ofn.lStructSize = structSize ? structSize : sizeof(OPENFILENAME);
    m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    // The framework's file dialog is always the explorer-style one with a hook.
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    // Null arguments become empty strings, which acceptPath reads as "no default extension" and
    // the name box shows as blank.
    m_ofn.lpstrDefExt = defaultExtension ? defaultExtension : L"";
    m_ofn.lpstrFile = fileName ? fileName : L"";
}

CFileDialog::~CFileDialog()
{
    destroyWindows();
}

// Takes effect at the next createWindows, which reads the flag and the template id; the second
// argument is ignored.
void CFileDialog::SetTemplate(UINT childTemplateId, UINT)
{
    m_ofn.templateId = childTemplateId;
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    setTemplateId(childTemplateId);
}

CString CFileDialog::GetFileName() const
{
    const std::size_t slash = m_ofn.lpstrFile.find_last_of(L"/\\");
    return slash == std::wstring::npos ? m_ofn.lpstrFile : m_ofn.lpstrFile.substr(slash + 1);
}

INT_PTR CFileDialog::DoModal()
{
    // The windows are gone when this returns, so callers read the outcome from m_ofn and not from
    // the controls.
    const int result = AfxGetUiBackend().runFileDialog(*this);
    destroyWindows();
    return result;
}

BOOL CFileDialog::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

BOOL CFileDialog::createWindows(SIZE size)
{
    // Starting from nothing lets a repeated call rebuild the dialog, and also forgets a Cancel
    // position set for the previous frame.
    destroyWindows();
    m_frame = std::make_unique<HWND__>();
    HWND frame = m_frame.get();
    frame->windowClass = WindowClass::kDialog;
    frame->text = isSaveDialog() ? L"Save As" : L"Open";
    frame->owner = m_ofn.hwndOwner;
    frame->rect = CRect(80, 60, 80 + size.cx, 60 + size.cy);
    m_frameObject = std::make_unique<CWnd>();
    m_frameObject->m_hWnd = frame;
    frame->object = m_frameObject.get();
    frame->children.push_back(
        standardControl(WindowClass::kText, kFolderText, m_ofn.lpstrInitialDir.c_str(), frame));
    frame->children.push_back(
        standardControl(WindowClass::kText, IDC_STATIC, L"File &name:", frame));
    frame->children.push_back(
        standardControl(WindowClass::kEdit, kFileNameEdit, m_ofn.lpstrFile.c_str(), frame));
    frame->children.push_back(standardControl(WindowClass::kPushButton, IDOK,
                                              isSaveDialog() ? L"&Save" : L"&Open", frame));
    frame->children.push_back(
        standardControl(WindowClass::kPushButton, IDCANCEL, L"Cancel", frame));
    if (m_ofn.Flags & OFN_ENABLETEMPLATE)
    {
        const DialogTemplate* child = AfxFindDialogTemplate(m_ofn.templateId);
        // The frame and its standard controls stay in place after this failure until
        // destroyWindows runs.
        if (!child)
            return FALSE;
        std::unique_ptr<HWND__> unused;
        createDialogWindow(*this, *child, frame, nullptr, unused);
    }
    // Layout comes before WM_INITDIALOG, so OnInitDialog finds the final geometry, but the child's
    // first WM_SIZE arrives before it is initialised.
    layoutWindows(size);
    if (m_hWnd)
        SendMessage(WM_INITDIALOG);
    return TRUE;
}

// Needs an existing frame: a call before createWindows is ignored and not remembered.
void CFileDialog::placeCancelButton(const RECT& rect)
{
    if (!m_frame)
        return;
    if (HWND cancel = m_frame->child(IDCANCEL))
    {
        cancel->rect = rect;
        m_cancelPlaced = true;
        notifyWindowChanged(cancel, WindowChange::kGeometry);
    }
}

void CFileDialog::layoutWindows(SIZE size)
{
    HWND frame = m_frame.get();
    if (!frame)
        return;
    frame->rect.right = frame->rect.left + size.cx;
    frame->rect.bottom = frame->rect.top + size.cy;
    // The standard layout: the folder on top, the name and the buttons at the bottom right; the
    // child window covers the whole client area below the standard controls' band.
    const LONG buttonWidth = 88, buttonHeight = 26, margin = 10;
    if (HWND folder = frame->child(kFolderText))
        folder->rect = CRect(margin, margin, size.cx - margin, margin + 20);
    // For a 600 by 400 dialog this is 400 - 52 - 20 - 40 = 288: the name box and OK span 288 to
    // 314, Cancel 320 to 346.
    const LONG buttonsTop = size.cy - 2 * buttonHeight - 2 * margin - 40;
    if (HWND name = frame->child(kFileNameEdit))
        name->rect = CRect(margin, buttonsTop, size.cx - 2 * margin - buttonWidth,
                           buttonsTop + buttonHeight);
    if (HWND ok = frame->child(IDOK))
        ok->rect = CRect(size.cx - margin - buttonWidth, buttonsTop, size.cx - margin,
                         buttonsTop + buttonHeight);
    if (HWND cancel = frame->child(IDCANCEL); cancel && !m_cancelPlaced)
        cancel->rect = CRect(size.cx - margin - buttonWidth, buttonsTop + buttonHeight + 6,
                             size.cx - margin, buttonsTop + 2 * buttonHeight + 6);
    for (const auto& child : frame->children)
        notifyWindowChanged(child.get(), WindowChange::kGeometry);
    if (m_hWnd)
    {
        // The child starts at the frame's client origin with the same size, so client coordinates
        // agree between the two.
        m_hWnd->rect = CRect(0, 0, size.cx, size.cy);
        notifyWindowChanged(m_hWnd, WindowChange::kGeometry);
        SendMessage(WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    }
}

bool CFileDialog::isFolderName(const std::wstring& answer) const
{
    // "DIR/" with the default extension added would be a hidden "DIR/.wrl", and "DIR" a
    // "DIR.wrl" beside the folder.
    if (!answer.empty() && answer.back() == L'/')
        return true;
    // Relative answers are resolved against the initial folder, as in acceptPath, so both look at
    // the same place on disk.
    std::filesystem::path path = widePath(answer);
    if (path.is_relative() && !m_ofn.lpstrInitialDir.empty())
        path = widePath(m_ofn.lpstrInitialDir) / path;
    // The error_code overload reports a failed lookup as "not a folder" instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Every refusal returns before lpstrFile is assigned, so the earlier name survives and the dialog
// can stay open for another answer.
BOOL CFileDialog::acceptPath(const std::wstring& answer)
{
    if (answer.empty() || isFolderName(answer))
        return FALSE;
    std::filesystem::path path = widePath(answer);
    if (path.is_relative() && !m_ofn.lpstrInitialDir.empty())
        path = widePath(m_ofn.lpstrInitialDir) / path;
    // With default extension "wrl", "scene" becomes "scene.wrl", while "scene.v2" already counts
    // as having an extension and is kept.
    if (!path.has_extension() && !m_ofn.lpstrDefExt.empty())
        path += widePath(L"." + m_ofn.lpstrDefExt);
    std::error_code error;
    // Checked again because the completed name may be a folder even though the typed one was not.
    if (std::filesystem::is_directory(path, error))
        return FALSE;
    // The test uses the completed path, so typing "scene" asks about an existing "scene.wrl".
    if (isSaveDialog() && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        std::filesystem::exists(path, error))
    {
        const std::wstring text =
            pathWide(path.filename()) + L" already exists.\nDo you want to replace it?";
        HWND owner = m_frame ? m_frame.get() : m_ofn.hwndOwner;
        if (AfxGetUiBackend().messageBox(owner, text, L"Confirm Save As",
                                         MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
    }
    if (!isSaveDialog() && !std::filesystem::exists(path, error))
        return FALSE;
    m_ofn.lpstrFile = pathWide(path);
    return TRUE;
}

void CFileDialog::destroyWindows()
{
    if (!m_frame)
        return;
    // The tree is torn down while the frame still exists, and m_frameObject goes last because the
    // frame's object pointer refers to it.
    destroyWindowTree(m_frame.get());
    m_frame.reset();
    m_frameObject.reset();
    m_cancelPlaced = false;
}

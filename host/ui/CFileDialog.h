#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/ui/CDialog.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// The file dialog's settings. Paths are held whole (no buffer of fixed size).
struct OPENFILENAME
{
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    DWORD Flags = 0;
    std::wstring lpstrDefExt;
    std::wstring lpstrInitialDir;
    std::wstring lpstrTitle;
    // The file name shown first, and after OK the chosen path.
    std::wstring lpstrFile;
    // The child template shown inside the dialog (with OFN_ENABLETEMPLATE).
    UINT templateId = 0;
};

// The platform's save or open dialog, shown by the current backend. With a child template
// (SetTemplate) the dialog object becomes the child window made from it, inside the standard
// dialog's window (its parent, which holds the OK and Cancel buttons); it then hears that window's
// messages (WM_INITDIALOG, WM_SIZE on every layout, its controls' commands). A save dialog with
// OFN_OVERWRITEPROMPT asks before it returns an existing file.
class CFileDialog : public CDialog
{
  public:
    // `filter` in the framework's form: description and pattern pairs separated by "|", ending in
    // "||" ("VRML files (*.wrl)|*.wrl|All files (*.*)|*.*||").
    CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                const wchar_t* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const wchar_t* filter = nullptr, CWnd* parent = nullptr, DWORD structSize = 0);
    ~CFileDialog() override;

    INT_PTR DoModal() override;
    void SetTemplate(UINT childTemplateId, UINT explorerTemplateId);

    CString GetPathName() const { return m_ofn.lpstrFile; }
    CString GetFileName() const;
    bool isSaveDialog() const { return !m_bOpenFileDialog; }
    const std::vector<std::pair<std::wstring, std::wstring>>& filters() const { return m_filters; }

    OPENFILENAME m_ofn;

    // For backends: the standard dialog's window (the parent of the child window), with the
    // standard controls below; null while the dialog is not shown.
    static constexpr int kFileNameEdit = 1152;
    static constexpr int kFolderText = 1088;
    HWND frame() const { return m_frame.get(); }
    // Makes the standard window of `size` (pixels) and, with a template, the child window; sends
    // it WM_INITDIALOG. FALSE when the child template is missing.
    BOOL createWindows(SIZE size);
    // Places the standard controls and the child window for a dialog of `size`; the child window
    // then hears WM_SIZE. A backend calls it at the first layout and at every resize.
    void layoutWindows(SIZE size);
    // Where the standard Cancel button stands, in the frame's client coordinates, when a backend
    // places it itself; layoutWindows leaves it there.
    void placeCancelButton(const RECT& rect);
    // The answer `path` to the dialog: completes the extension, asks before replacing a file; TRUE
    // with the path stored when the dialog may close with OK.
    BOOL acceptPath(const std::wstring& path);
    // Whether the answer names a folder (or ends in a separator): no file to write.
    bool isFolderName(const std::wstring& answer) const;
    void destroyWindows();

  protected:
    BOOL OnInitDialog() override;

  private:
    BOOL m_bOpenFileDialog;
    std::vector<std::pair<std::wstring, std::wstring>> m_filters;
    std::unique_ptr<HWND__> m_frame;
    std::unique_ptr<CWnd> m_frameObject;
    bool m_cancelPlaced = false;
};

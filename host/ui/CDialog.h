#pragma once
#include "host/ui/CDataExchange.h"
#include "host/ui/CWnd.h"

using INT_PTR = std::intptr_t;

// A dialog made from a dialog template of the resource chain (host/ui/AfxResources.h). DoModal
// creates its window and controls, initialises it (WM_INITDIALOG: OnInitDialog), lets the current
// backend show it until EndDialog and destroys the window again. Create makes it a child of
// another window instead (a tab page, a file dialog's extension), destroyed with that window.
class CDialog : public CWnd
{
  public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL, or -1 when the template is missing.
    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent);
    void EndDialog(int result);

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // The dialog manager's move of the focus to `control` (WM_NEXTDLGCTL): an edit box's text is
    // selected.
    void GotoDlgCtrl(CWnd* control);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT templateId() const { return m_nIDTemplate; }
    bool hasEnded() const { return m_ended; }
    int modalResult() const { return m_nModalResult; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  protected:
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void setTemplateId(UINT templateId) { m_nIDTemplate = templateId; }

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

  private:
    void destroyOwnWindow();

    std::unique_ptr<HWND__> m_window;
    int m_nModalResult = -1;
    bool m_ended = false;
};

// Builds the window of `dialogTemplate` and its controls, attached to `object`, as a child of
// `parent` or as a top-level window owned by `owner`. The pixel geometry follows the current
// backend's dialog base units for the template's font.
HWND createDialogWindow(CWnd& object, const DialogTemplate& dialogTemplate, HWND parent, HWND owner,
                        std::unique_ptr<HWND__>& topLevel);

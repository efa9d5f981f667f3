#pragma once
#include "host/ui/CFileDialog.h"

// The export file dialog: the platform's save dialog with the child template 19008, whose button
// opens the options dialog without leaving the file dialog. The button stays under the standard
// Cancel button whatever size the dialog is given.
class CDlgFileOptions : public CFileDialog
{
  public:
    enum
    {
        IDD = 19008
    };
    CDlgFileOptions(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName,
                    DWORD flags, const wchar_t* filter, CWnd* parent, DWORD structSize);

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void placeOptionsButton();
    void showOptions();
};

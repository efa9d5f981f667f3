#pragma once
#include "host/ui/CAdUiTabChildDialog.h"
#include "host/ui/Controls.h"

// Options, Format page (template 19001): entity and layer prefixes, the parts of entity names,
// indentation, compression and the model name. Reads the preferences when its window is made and
// stores them, each value as soon as it has passed, when it is validated.
class CDlgFormat : public CAcUiTabChildDialog
{
  public:
    enum
    {
        IDD = 19001
    };
    CDlgFormat() : CAcUiTabChildDialog(nullptr, nullptr) {}

    BOOL ExchangeData(BOOL saveAndValidate) override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void enableIndentSize();
    // A message box on the page with table strings `text` and `caption`.
    void refuse(int text, int caption);
    void moveFocusTo(int id);
    // Stores a prefix that does not begin with a digit; false (message, focus) otherwise.
    bool storePrefix(int id, void (*store)(const wchar_t*));

    int m_className = 0;
    int m_handle = 0;
    int m_layer = 0;
    int m_block = 0;
    int m_modelNameType = 0;
    CEdit m_customModelName;
    CButton m_fromDrawing;
    CButton m_custom;
    CComboBox m_indentType;
    CComboBox m_compression;
};

/*
 * Moves naming, indentation, compression and model name settings between the preferences and the
 * controls of a tab page. OnInitDialog fills the controls, some directly and some through the int
 * members that DoDataExchange transfers; OnCommand then enables or disables the boxes that depend
 * on another choice. ExchangeData with a true argument reads everything back in a fixed order,
 * testing and storing step by step, and the first refusal ends the run with 0, which leaves the
 * later values unstored.
 */
#include "ui/CDlgFormat.h"

#include "base/CResString.h"
#include "prefs/LumoraPreferences.h"
#include "prefs/SettingsTable.h"
#include "ui/DialogControlIds.h"

namespace
{
using namespace FormatPageIds;

LumoraPreferences& preferences()
{
    return *LumoraPreferences::getInstance();
}

// Adds three strings with consecutive ids and selects one by index. The index doubles as the
// preference value, so the strings must keep the order of those values and the combo must not
// sort: a selected of 2 picks the string firstString + 2.
void fill(CComboBox& combo, int firstString, int selected)
{
    for (int id = firstString; id < firstString + 3; ++id)
        combo.AddString(g_resString.load(id).c_str());
    combo.SetCurSel(selected);
}

} // namespace

void CDlgFormat::DoDataExchange(CDataExchange* dx)
{
    CAcUiTabChildDialog::DoDataExchange(dx);
    DDX_Check(dx, kNameClass, m_className);
    DDX_Check(dx, kNameHandle, m_handle);
    DDX_Check(dx, kNameLayer, m_layer);
    DDX_Check(dx, kNameBlock, m_block);
    // Transfers the index of the chosen button within its group: 0 for kModelFromDrawing, 1 for
    // kModelCustom.
    DDX_Radio(dx, kModelFromDrawing, m_modelNameType);
    DDX_Control(dx, kCustomModelName, m_customModelName);
    DDX_Control(dx, kModelFromDrawing, m_fromDrawing);
    DDX_Control(dx, kModelCustom, m_custom);
    DDX_Control(dx, kIndentType, m_indentType);
    DDX_Control(dx, kCompression, m_compression);
}

BOOL CDlgFormat::OnInitDialog()
{
    CAcUiTabChildDialog::OnInitDialog();
    LumoraPreferences& prefs = preferences();
    SetDlgItemText(kEntityPrefix, prefs.entityPrefix());
    SetDlgItemText(kLayerPrefix, prefs.layerPrefix());
    const int flags = prefs.entityNameFlags();
    m_className = (flags & LumoraPreferences::kEntityNameClass) ? 1 : 0;
    m_handle = (flags & LumoraPreferences::kEntityNameHandle) ? 1 : 0;
    m_layer = (flags & LumoraPreferences::kEntityNameLayer) ? 1 : 0;
    m_block = (flags & LumoraPreferences::kEntityNameBlock) ? 1 : 0;
    fill(m_indentType, CResString::kNoIndentEntry, prefs.indentType());
    SetDlgItemInt(kIndentSize, static_cast<UINT>(prefs.indentSize()), TRUE);
    fill(m_compression, CResString::kNoCompressionEntry, prefs.compression());
    m_customModelName.SetWindowText(prefs.customModelName());
    m_modelNameType = prefs.modelNameType();
    m_customModelName.EnableWindow(prefs.modelNameType() != 0);
    // Has to follow the fill of m_indentType, since it reads that combo's selection.
    enableIndentSize();
    DisplayData();
    return TRUE;
}

BOOL CDlgFormat::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kIndentType && code == CBN_SELCHANGE)
        return enableIndentSize(), TRUE;
    // These clicks only switch the name box; m_modelNameType keeps its old value until the next
    // UpdateData(TRUE).
    if (id == kModelFromDrawing && code == BN_CLICKED)
        return m_customModelName.EnableWindow(FALSE), TRUE;
    if (id == kModelCustom && code == BN_CLICKED)
        return m_customModelName.EnableWindow(TRUE), TRUE;
    return CAcUiTabChildDialog::OnCommand(wParam, lParam);
}

void CDlgFormat::enableIndentSize()
{
    // Index 0 is the entry kNoIndentEntry, for which a size has no use.
    if (CWnd* size = GetDlgItem(kIndentSize))
        size->EnableWindow(m_indentType.GetCurSel() != 0);
}

void CDlgFormat::refuse(int text, int caption)
{
    MessageBox(g_resString.load(text).c_str(), g_resString.load(caption).c_str(),
               MB_ICONINFORMATION);
}

void CDlgFormat::moveFocusTo(int id)
{
    // WM_NEXTDLGCTL, unlike SetFocus, lets the dialog manager also update the default button and
    // select the edit's text.
    if (CWnd* control = GetDlgItem(id))
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), TRUE);
}

bool CDlgFormat::storePrefix(int id, void (*store)(const wchar_t*))
{
    CString text;
    GetDlgItemText(id, text);
    // The entity prefix's rule and message serve for both prefixes.
    const SettingInfo& prefix = settingInfo(SettingKey::kEntityPrefix);
    if (!settingAccepts(prefix, {0, text}))
    {
        refuse(prefix.messageString, CResString::kPrefixDigitCaption);
        moveFocusTo(id);
        return false;
    }
    store(text.c_str());
    return true;
}

BOOL CDlgFormat::ExchangeData(BOOL saveAndValidate)
{
    if (!saveAndValidate)
        return UpdateData(FALSE);
    if (!UpdateData(TRUE))
        return 0;
    // The || stops at the first refusal. A good entity prefix is already stored when a layer
    // prefix such as 2D_ is refused.
    if (!storePrefix(kEntityPrefix,
                     [](const wchar_t* text) { preferences().setEntityPrefix(text); }) ||
        !storePrefix(kLayerPrefix, [](const wchar_t* text) { preferences().setLayerPrefix(text); }))
        return 0;

    int flags = 0;
    flags |= m_className ? LumoraPreferences::kEntityNameClass : 0;
    flags |= m_handle ? LumoraPreferences::kEntityNameHandle : 0;
    flags |= m_layer ? LumoraPreferences::kEntityNameLayer : 0;
    flags |= m_block ? LumoraPreferences::kEntityNameBlock : 0;
    const SettingInfo& nameParts = settingInfo(SettingKey::kEntityNameFlags);
    if (!settingAccepts(nameParts, {static_cast<double>(flags), L""}))
    {
        refuse(nameParts.messageString, CResString::kNamePartsCaption);
        return 0;
    }
    preferences().setEntityNameFlags(flags);

    // Refused without a message, as this page always has: the box is beside its own label.
    BOOL translated = FALSE;
    // The last TRUE allows a sign: -2 comes back as the UINT 4294967294 and the cast makes it -2
    // again, so the setting's test sees the typed number. Text that is no number leaves translated
    // FALSE.
    const int indentSize = static_cast<int>(GetDlgItemInt(kIndentSize, &translated, TRUE));
    if (!translated || !settingAccepts(settingInfo(SettingKey::kIndentSize),
                                       {static_cast<double>(indentSize), L""}))
        return 0;
    preferences().setIndentSize(indentSize);

    preferences().setIndentType(
        static_cast<LumoraPreferences::IndentType>(m_indentType.GetCurSel()));
    preferences().setCompression(
        static_cast<LumoraPreferences::CompressionType>(m_compression.GetCurSel()));
    preferences().setModelNameType(static_cast<LumoraPreferences::ModelNameType>(m_modelNameType));

    // With the name taken from the drawing, the text in the box is neither tested nor stored.
    if (m_modelNameType == 1)
    {
        CString name;
        m_customModelName.GetWindowText(name);
        if (name.empty())
        {
            refuse(CResString::kModelNameText, CResString::kModelNameCaption);
            moveFocusTo(kCustomModelName);
            return 0;
        }
        preferences().setCustomModelName(name.c_str());
    }
    return 1;
}

/*
 * Implements the control operations that need more than one message, mostly by working directly on
 * the window record. The edit and tab functions change its selection and items and then call
 * notifyWindowChanged. The tool tip makes its own window as a hidden child of its parent, so
 * Create must succeed before tools can be added, renamed or looked up.
 */
#include "host/ui/Controls.h"

#include <algorithm>

#include "host/ui/AfxResources.h"

void CEdit::SetSel(int start, int end)
{
    if (!m_hWnd)
        return;
    const int length = static_cast<int>(m_hWnd->text.size());
    // Both ends are kept within the text, so SetSel(0, -1) on "abc" stores 0 and 3.
    m_hWnd->selectionStart = std::clamp(start, 0, length);
    m_hWnd->selectionEnd = end < 0 ? length : std::clamp(end, 0, length);
    notifyWindowChanged(m_hWnd, WindowChange::kState);
}

void CEdit::GetSel(int& start, int& end) const
{
    start = m_hWnd ? m_hWnd->selectionStart : 0;
    end = m_hWnd ? m_hWnd->selectionEnd : 0;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const auto range =
        static_cast<std::uintptr_t>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETRANGE));
    // The casts to short restore negative bounds: the word 0xFFF6 is -10 again.
    upper = static_cast<short>(LOWORD(range));
    lower = static_cast<short>(HIWORD(range));
}

int CTabCtrl::InsertItem(int index, const wchar_t* caption)
{
    if (!m_hWnd)
        return -1;
    auto& items = m_hWnd->items;
    const int at = std::clamp(index, 0, static_cast<int>(items.size()));
    items.insert(items.begin() + at, caption ? caption : L"");
    // The first tab becomes the selected one. Later, a tab inserted at or before the selection
    // shifts it, so the same tab stays selected: with tab 1 current, inserting at 0 makes it 2.
    if (m_hWnd->selection < 0)
        m_hWnd->selection = 0;
    else if (at <= m_hWnd->selection && items.size() > 1)
        ++m_hWnd->selection;
    notifyWindowChanged(m_hWnd, WindowChange::kState);
    return at;
}

CRect CTabCtrl::displayArea() const
{
    if (!m_hWnd)
        return CRect();
    // The tabs take one line of the dialog font and a margin; the pages fill the rest.
    CRect area = m_hWnd->rect;
    area.top += 24;
    area.DeflateRect(4, 0);
    area.bottom -= 4;
    return area;
}

BOOL CAcUiBitmapButton::AutoLoad()
{
    // Only looks the bitmap up by the name the window holds; nothing is stored in the button.
    return m_hWnd && !m_hWnd->bitmap.empty() && AfxFindBitmap(m_hWnd->bitmap) != nullptr;
}

CToolTipCtrl::~CToolTipCtrl()
{
    if (m_hWnd)
        destroyWindowTree(m_hWnd);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!parent || !parent->GetSafeHwnd() || m_hWnd)
        return FALSE;
    auto window = std::make_unique<HWND__>();
    window->windowClass = WindowClass::kToolTip;
    window->style = style;
    window->visible = false;
    window->parent = parent->GetSafeHwnd();
    window->object = this;
    // The pointer is taken before the parent's child list receives ownership, since the move
    // empties the unique_ptr.
    m_hWnd = window.get();
    parent->GetSafeHwnd()->children.push_back(std::move(window));
    notifyWindowChanged(m_hWnd, WindowChange::kCreated);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* owner, const wchar_t* text, LPCRECT rect, UINT id)
{
    if (!m_hWnd || !owner)
        return FALSE;
    // A null rectangle is stored as an empty one. Duplicates are not checked, and toolText returns
    // the first match.
    m_hWnd->tools.push_back(
        {owner->GetSafeHwnd(), id, text ? text : L"", rect ? CRect(*rect) : CRect()});
    notifyWindowChanged(m_hWnd, WindowChange::kTools);
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(const wchar_t* text, CWnd* owner, UINT id)
{
    if (!m_hWnd || !owner)
        return;
    // Every tool with this owner and id gets the text. The notification follows even if none
    // matched.
    for (ToolTipTool& tool : m_hWnd->tools)
        if (tool.owner == owner->GetSafeHwnd() && tool.id == id)
            tool.text = text ? text : L"";
    notifyWindowChanged(m_hWnd, WindowChange::kTools);
}

std::wstring CToolTipCtrl::toolText(HWND owner, UINT id) const
{
    if (m_hWnd)
        for (const ToolTipTool& tool : m_hWnd->tools)
            if (tool.owner == owner && tool.id == id)
                return tool.text;
    return {};
}

void CToolTipCtrl::RelayEvent(MSG* message)
{
    // Relaying only counts the message; it does not show the tip.
    if (m_hWnd && message)
        ++m_relayed;
}

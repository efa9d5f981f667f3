#include "model/CSharedText.h"

#include <mutex>
#include <unordered_set>

namespace
{
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::wstring_view text) const
    {
        return std::hash<std::wstring_view>{}(text);
    }
};

struct TextEqual
{
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const { return a == b; }
};

// Never destroyed: holders in objects that outlive static destruction still point into it.
struct TextPool
{
    std::mutex lock;
    std::unordered_set<std::wstring, TextHash, TextEqual> texts; // nodes: addresses stay put
};

TextPool& pool()
{
    static TextPool* const instance = new TextPool;
    return *instance;
}

const std::wstring* storedText(std::wstring_view text)
{
    // Entities come in runs of one layer: the text stored last answers most calls without the lock.
    thread_local const std::wstring* last = nullptr;
    if (last != nullptr && *last == text)
        return last;
    TextPool& texts = pool();
    const std::lock_guard<std::mutex> guard(texts.lock);
    auto found = texts.texts.find(text);
    if (found == texts.texts.end())
        found = texts.texts.emplace(text).first;
    last = &*found;
    return last;
}
} // namespace

CSharedText::CSharedText() : m_text(storedText({})) {}

CSharedText& CSharedText::operator=(std::wstring_view text)
{
    if (*m_text != text)
        m_text = storedText(text);
    return *this;
}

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

struct StoredHash
{
    using is_transparent = void;
    std::size_t operator()(std::wstring_view text) const
    {
        return std::hash<std::wstring_view>{}(text);
    }
    std::size_t operator()(const std::wstring* text) const { return (*this)(*text); }
};

struct StoredEqual
{
    using is_transparent = void;
    static std::wstring_view view(std::wstring_view text) { return text; }
    static std::wstring_view view(const std::wstring* text) { return *text; }
    template <typename A, typename B> bool operator()(const A& a, const B& b) const
    {
        return view(a) == view(b);
    }
};

const std::wstring* storeInPool(std::wstring_view text)
{
    TextPool& texts = pool();
    const std::lock_guard<std::mutex> guard(texts.lock);
    auto found = texts.texts.find(text);
    if (found == texts.texts.end())
        found = texts.texts.emplace(text).first;
    return &*found;
}

const std::wstring* storedText(std::wstring_view text)
{
    // Each thread remembers the texts it met (a drawing has few distinct layer names), so that
    // the threads of a parallel capture do not queue at the pool's lock for every entity. Stored
    // texts are never removed, so the remembered addresses stay valid.
    constexpr std::size_t kRemembered = 1024;
    thread_local std::unordered_set<const std::wstring*, StoredHash, StoredEqual> remembered;
    if (const auto found = remembered.find(text); found != remembered.end())
        return *found;
    const std::wstring* stored = storeInPool(text);
    if (remembered.size() < kRemembered)
        remembered.insert(stored);
    return stored;
}

const std::wstring* emptyText()
{
    static const std::wstring* const empty = storeInPool({});
    return empty;
}
} // namespace

CSharedText::CSharedText() : m_text(emptyText()) {}

CSharedText& CSharedText::operator=(std::wstring_view text)
{
    if (*m_text != text)
        m_text = storedText(text);
    return *this;
}

#include "host/db/acdbSharedText.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace
{
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::wstring_view text) const
    {
        return std::hash<std::wstring_view>()(text);
    }
    std::size_t operator()(const std::wstring* text) const { return (*this)(*text); }
};

struct TextEqual
{
    using is_transparent = void;
    static std::wstring_view view(std::wstring_view text) { return text; }
    static std::wstring_view view(const std::wstring* text) { return *text; }
    template <typename A, typename B> bool operator()(const A& a, const B& b) const
    {
        return view(a) == view(b);
    }
};

// Never destroyed: objects that outlive static destruction still point into it.
struct Pool
{
    std::mutex mutex;
    // Nodes of their own: the texts keep their addresses while the set grows.
    std::unordered_set<std::wstring, TextHash, TextEqual> texts;
};

Pool& pool()
{
    static Pool* const instance = new Pool;
    return *instance;
}

const std::wstring* storeInPool(std::wstring_view text)
{
    Pool& shared = pool();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    auto found = shared.texts.find(text);
    if (found == shared.texts.end())
        found = shared.texts.emplace(text).first;
    return &*found;
}
} // namespace

const std::wstring& acdbSharedText(std::wstring_view text)
{
    // Each thread remembers the texts it met (a drawing has few distinct layer names), so that
    // threads reading or exporting a drawing together do not queue at the pool's lock for every
    // object. Stored texts are never removed, so the remembered addresses stay valid.
    constexpr std::size_t kRemembered = 1024;
    thread_local std::unordered_set<const std::wstring*, TextHash, TextEqual> remembered;
    if (const auto found = remembered.find(text); found != remembered.end())
        return **found;
    const std::wstring* stored = storeInPool(text);
    if (remembered.size() < kRemembered)
        remembered.insert(stored);
    return *stored;
}

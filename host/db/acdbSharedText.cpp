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
};

struct Pool
{
    std::mutex mutex;
    // Nodes of their own: the texts keep their addresses while the set grows.
    std::unordered_set<std::wstring, TextHash, std::equal_to<>> texts;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}
} // namespace

const std::wstring& acdbSharedText(std::wstring_view text)
{
    // Runs of objects name the same text: the last two answers of this thread are asked first,
    // without the lock.
    thread_local const std::wstring* recent[2] = {nullptr, nullptr};
    for (const std::wstring* known : recent)
        if (known != nullptr && *known == text)
            return *known;
    Pool& shared = pool();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    auto found = shared.texts.find(text);
    if (found == shared.texts.end())
        found = shared.texts.emplace(text).first;
    recent[1] = recent[0];
    recent[0] = &*found;
    return *found;
}

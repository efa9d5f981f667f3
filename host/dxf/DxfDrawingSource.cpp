/*
 * Remembers where each object's record begins in the kept file, and identifies the file on disk by
 * a stamp. Records are noted in any order, then sorted once, after which recordOf can search them;
 * noting more calls for another sort. After a save, shiftRecords moves the offsets to fit the new
 * bytes.
 */
#include "host/dxf/DxfDrawingSource.h"

#include <algorithm>
#include <sys/stat.h>

// On failure the stamp keeps its previous contents.
bool DxfFileStamp::of(const std::string& path, DxfFileStamp& stamp)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return false;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return true;
}

void DxfDrawingSource::noteRecord(AcDbObjectId id, std::size_t begin)
{
    m_records.emplace_back(id.stub(), begin);
}

void DxfDrawingSource::sortRecords()
{
    // std::less gives unrelated pointers a total order, which plain < does not promise; recordOf
    // must search with the same order.
    std::sort(
        m_records.begin(), m_records.end(),
        [](const std::pair<AcDbStub*, std::size_t>& a, const std::pair<AcDbStub*, std::size_t>& b)
        { return std::less<AcDbStub*>()(a.first, b.first); });
}

std::size_t DxfDrawingSource::recordOf(AcDbObjectId id) const
{
    const auto found =
        std::lower_bound(m_records.begin(), m_records.end(), id.stub(),
                         [](const std::pair<AcDbStub*, std::size_t>& entry, AcDbStub* stub)
                         { return std::less<AcDbStub*>()(entry.first, stub); });
    return found != m_records.end() && found->first == id.stub() ? found->second : kDxfNoRecord;
}

void DxfDrawingSource::shiftRecords(const std::vector<Shift>& edits)
{
    // The accumulated growth before each edit's end, for a binary search by offset.
    std::vector<std::pair<std::size_t, std::ptrdiff_t>> growth;
    // Edits must come in ascending order without overlap, as the sums and the search rely on it.
    // Replacing 2 bytes at 10 with 5 gives (12, +3); then 4 bytes at 20 with 1 gives (24, 0). A
    // record at 11 stays, one at 12 moves to 15, and one at 30 stays at 30.
    std::ptrdiff_t total = 0;
    for (const Shift& edit : edits)
    {
        total += static_cast<std::ptrdiff_t>(edit.newLength) -
                 static_cast<std::ptrdiff_t>(edit.oldLength);
        growth.emplace_back(edit.offset + edit.oldLength, total);
    }
    for (auto& [stub, begin] : m_records)
    {
        // The last edit that ends at or before the record moves it.
        const auto after = std::upper_bound(growth.begin(), growth.end(), begin,
                                            [](std::size_t offset, const auto& entry)
                                            { return offset < entry.first; });
        if (after != growth.begin())
            begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(begin) +
                                             std::prev(after)->second);
    }
}

void DxfDrawingSource::release()
{
    file.release();
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<std::pair<AcDbStub*, std::size_t>>().swap(m_records);
    released = true;
}

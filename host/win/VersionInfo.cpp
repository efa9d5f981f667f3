/*
 * Finds version information as marked text inside a module file and serves it through the
 * platform's version calls. readVersionData scans the file for a marker whose entries parse, and
 * buildBlock packs the result into one flat block for the caller. VerQueryValueW later works on
 * that block alone, without the file. blockSize, buildBlock and findString share the block's
 * layout, so a change to one needs the same change in the others.
 */
#include "host/win/VersionInfo.h"

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/win/File.h"
#include "host/win/WideText.h"

namespace
{
constexpr DWORD kBlockMagic = 0x3149564C; // "LVI1"
// Entries are read up to a zero or this many bytes after the marker, whichever comes first.
constexpr std::size_t kMaxEntriesBytes = 4096;
// Module files are small; anything far larger is not one and is not read whole.
constexpr std::size_t kMaxFileBytes = std::size_t(512) << 20;

// A block: this header, the fixed part, then per string its key and value as zero-terminated wide
// text. Nothing in it points elsewhere, so a caller may copy it freely.
struct BlockHeader
{
    DWORD magic;
    DWORD size;
    DWORD stringCount;
};

// The strings keep the order of the file, and the two version entries appear among them as well as
// in the fixed numbers.
struct VersionData
{
    VS_FIXEDFILEINFO fixed{};
    std::vector<std::pair<std::wstring, std::wstring>> strings;
};

// "a.b.c.d" into two halves; one to four decimal parts, each at most 65535.
bool parseVersion(std::string_view text, DWORD& high, DWORD& low)
{
    // Parts that are not given stay 0, so "1.2" reads as 1.2.0.0.
    DWORD parts[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Five digits at most keep the value below 100000, so the sum cannot overflow before the
        // range check. A fifth part or an empty one, as in "1..2", fails here.
        if (count == 4 || part.empty() || part.size() > 5)
            return false;
        DWORD value = 0;
        for (char c : part)
        {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + static_cast<DWORD>(c - '0');
        }
        if (value > 0xFFFF)
            return false;
        parts[count++] = value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    high = parts[0] << 16 | parts[1];
    low = parts[2] << 16 | parts[3];
    return true;
}

// The entries after one marker, or nothing when they are not version information.
std::optional<VersionData> parseEntries(std::string_view entries)
{
    VersionData data;
    data.fixed.dwSignature = VS_FFI_SIGNATURE;
    data.fixed.dwStrucVersion = 0x00010000;
    bool product = false, file = false;
    std::size_t start = 0;
    while (start < entries.size())
    {
        std::size_t end = entries.find(';', start);
        if (end == std::string_view::npos)
            end = entries.size();
        const std::string_view entry = entries.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = entry.find('=');
        // Pieces without a key or an equals sign are skipped and do not spoil the rest, so a
        // trailing semicolon does no harm.
        if (entry.empty() || equals == std::string_view::npos || equals == 0)
            continue;
        const std::string_view key = entry.substr(0, equals);
        const std::string_view value = entry.substr(equals + 1);
        if (key == "ProductVersion")
            product =
                parseVersion(value, data.fixed.dwProductVersionMS, data.fixed.dwProductVersionLS);
        else if (key == "FileVersion")
            file = parseVersion(value, data.fixed.dwFileVersionMS, data.fixed.dwFileVersionLS);
        data.strings.emplace_back(utf8ToWide(key), utf8ToWide(value));
    }
    // Both versions must be present and well formed. This is what rejects a marker that merely
    // occurs in the file with other text behind it.
    if (!product || !file)
        return std::nullopt;
    return data;
}

// The first valid marker of the file. Fails with the file's error or ERROR_RESOURCE_TYPE_NOT_FOUND.
std::optional<VersionData> readVersionData(const wchar_t* fileName)
{
    if (fileName == nullptr || *fileName == L'\0')
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    HANDLE file =
        CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    // A size that needs the high half is beyond the limit in any case. The check comes before the
    // buffer is allocated.
    if (high != 0 || low > kMaxFileBytes)
    {
        CloseHandle(file);
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return std::nullopt;
    }
    // One read of the whole file: modules are a few megabytes, and the marker may be anywhere.
    std::string bytes(low, '\0');
    DWORD total = 0;
    BOOL read = TRUE;
    // got starts at 1 only to enter the loop. A read may deliver less than asked, so reading goes
    // on until the size is reached or a read gives 0, as when the file has become shorter.
    for (DWORD got = 1; read && got != 0 && total < low; total += got)
        read = ReadFile(file, bytes.data() + total, low - total, &got, nullptr);
    // Saved before CloseHandle, which may change the last error.
    const DWORD readError = GetLastError();
    CloseHandle(file);
    if (!read)
    {
        SetLastError(readError);
        return std::nullopt;
    }
    // Drops the zeros left at the end when fewer bytes arrived than the size promised.
    bytes.resize(total);
    const std::string_view all(bytes);
    const std::string_view marker(LUMORA_VERSION_MARKER);
    for (std::size_t at = all.find(marker); at != std::string_view::npos;
         at = all.find(marker, at + 1))
    {
        // The marker was found whole, so the start is at most the file's size, and substr shortens
        // the length near the end. Without a zero, find gives npos and the full stretch is parsed.
        const std::string_view rest = all.substr(at + marker.size(), kMaxEntriesBytes);
        if (auto data = parseEntries(rest.substr(0, rest.find('\0'))))
        {
            SetLastError(ERROR_SUCCESS);
            return data;
        }
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return std::nullopt;
}

std::size_t blockSize(const VersionData& data)
{
    std::size_t size = sizeof(BlockHeader) + sizeof(VS_FIXEDFILEINFO);
    for (const auto& [key, value] : data.strings)
        size += (key.size() + value.size() + 2) * sizeof(wchar_t);
    return size;
}

std::vector<unsigned char> buildBlock(const VersionData& data)
{
    const std::size_t size = blockSize(data);
    // Only a sum that wrapped around could be smaller; saying so also keeps g++ 12 at -O3 from
    // taking the block for empty and failing the build on the copies below.
    if (size < sizeof(BlockHeader) + sizeof(VS_FIXEDFILEINFO))
        return {};
    std::vector<unsigned char> block(size);
    const BlockHeader header{kBlockMagic, static_cast<DWORD>(size),
                             static_cast<DWORD>(data.strings.size())};
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, &data.fixed, sizeof data.fixed);
    unsigned char* out = block.data() + sizeof header + sizeof data.fixed;
    // Each copy includes the terminator, which textEnd later relies on to find where the next text
    // begins.
    for (const auto& [key, value] : data.strings)
        for (const std::wstring* text : {&key, &value})
        {
            std::memcpy(out, text->c_str(), (text->size() + 1) * sizeof(wchar_t));
            out += (text->size() + 1) * sizeof(wchar_t);
        }
    return block;
}

// The end of the zero-terminated text at `text`, or null when it would run past `end`.
const wchar_t* textEnd(const wchar_t* text, const wchar_t* end)
{
    const wchar_t* zero =
        text < end ? std::wmemchr(text, L'\0', static_cast<std::size_t>(end - text)) : nullptr;
    return zero ? zero + 1 : nullptr;
}

// The value of `key` in a block, or null. The walk stays inside the block's recorded size.
const wchar_t* findString(const unsigned char* block, const BlockHeader& header,
                          std::wstring_view key)
{
    const auto* text =
        reinterpret_cast<const wchar_t*>(block + sizeof header + sizeof(VS_FIXEDFILEINFO));
    // The end comes from the block's own header, as the caller passes no size to VerQueryValueW.
    const auto* end = reinterpret_cast<const wchar_t*>(block + header.size);
    for (DWORD i = 0; i < header.stringCount && text != nullptr; ++i)
    {
        const wchar_t* value = textEnd(text, end);
        // Key and value must both end inside the block before either is used, so a value returned
        // from here has its terminator and wcslen stops within the block.
        const wchar_t* next = value ? textEnd(value, end) : nullptr;
        if (next == nullptr)
            return nullptr;
        // The match is exact, including case. For a key that occurs twice the first value is
        // returned.
        if (key == text)
            return value;
        text = next;
    }
    return nullptr;
}

bool startsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
} // namespace

// Reads and parses the file to learn the size; GetFileVersionInfoW does it all again, so nothing
// is kept between the two calls. A result of 0 means failure, with the reason in the last error.
DWORD GetFileVersionInfoSizeW(const wchar_t* fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    const std::optional<VersionData> data = readVersionData(fileName);
    return data ? static_cast<DWORD>(blockSize(*data)) : 0;
}

BOOL GetFileVersionInfoW(const wchar_t* fileName, DWORD, DWORD length, void* data)
{
    const std::optional<VersionData> found = readVersionData(fileName);
    if (!found)
        return FALSE;
    const std::vector<unsigned char> block = buildBlock(*found);
    // The file may have changed since the size was asked for, so the length is checked against the
    // block just built. Nothing is copied unless all of it fits.
    if (data == nullptr || length < block.size())
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block.data(), block.size());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL VerQueryValueW(const void* block, const wchar_t* subBlock, void** buffer, UINT* length)
{
    // Cleared first, so each failure below leaves a null pointer and length 0.
    if (buffer)
        *buffer = nullptr;
    if (length)
        *length = 0;
    const auto* bytes = static_cast<const unsigned char*>(block);
    BlockHeader header{};
    // Copied out because the caller's memory may not be aligned for a BlockHeader.
    if (bytes != nullptr)
        std::memcpy(&header, bytes, sizeof header);
    if (bytes == nullptr || subBlock == nullptr || buffer == nullptr ||
        header.magic != kBlockMagic || header.size < sizeof header + sizeof(VS_FIXEDFILEINFO))
        return FALSE;
    const std::wstring_view path(subBlock);
    // The root gives the fixed part, and its length is in bytes. The pointer leads into the
    // caller's block and is usable as long as that block is.
    if (path == L"\\" || path.empty())
    {
        *buffer = const_cast<unsigned char*>(bytes + sizeof header);
        if (length)
            *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (path == L"\\VarFileInfo\\Translation")
    {
        // The same for every block and not stored in it; being static, it outlives the call whose
        // caller gets its address.
        static const DWORD kUsEnglishUnicode = 0x04B00409;
        *buffer = const_cast<DWORD*>(&kUsEnglishUnicode);
        if (length)
            *length = sizeof kUsEnglishUnicode;
        return TRUE;
    }
    const std::wstring_view prefix = L"\\StringFileInfo\\";
    if (!startsWith(path, prefix))
        return FALSE;
    // What remains is a language part, a backslash and the key. For "040904b0\FileVersion" the
    // slash is at 8 and the key is "FileVersion"; the language part must not be empty but is
    // otherwise ignored.
    const std::wstring_view rest = path.substr(prefix.size());
    const std::size_t slash = rest.find(L'\\');
    if (slash == std::wstring_view::npos || slash == 0)
        return FALSE;
    const wchar_t* value = findString(bytes, header, rest.substr(slash + 1));
    if (value == nullptr)
        return FALSE;
    *buffer = const_cast<wchar_t*>(value);
    if (length)
        *length = static_cast<UINT>(std::wcslen(value) + 1);
    return TRUE;
}

/*
 * Moves typed values between the registry's settings key and C++ variables. A reader or writer
 * holds the key open for its own lifetime, with a null handle if opening failed. Text reads go
 * through readText() and numeric ones through readDword(), which check type and size before a
 * target is touched; their callers then convert or limit the value.
 */
#include "prefs/PreferenceStore.h"

#include <vector>

#include "host/win/WideText.h"
#include "prefs/NumberText.h"

PreferenceReader::PreferenceReader()
{
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &m_key) != ERROR_SUCCESS)
        m_key = nullptr;
}

PreferenceReader::~PreferenceReader()
{
    if (m_key != nullptr)
        RegCloseKey(m_key);
}

bool PreferenceReader::readText(const wchar_t* name, DWORD bufferChars, std::wstring& value) const
{
    // Registry text is UTF-16 whatever the width of wchar_t, so the size is counted in char16_t:
    // 260 characters give 520 bytes. Longer data makes the query fail, and the value is rejected,
    // not cut.
    std::vector<BYTE> buffer(bufferChars * sizeof(char16_t));
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(buffer.size());
    if (RegQueryValueExW(m_key, name, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)
        return false;
    // Must come before the terminator check, which indexes back from the end of the data.
    if (size == 0)
    {
        value.clear();
        return true;
    }
    // An even size above 0 is at least 2, so both indexes are valid.
    if (size % sizeof(char16_t) != 0 || buffer[size - 1] != 0 || buffer[size - 2] != 0)
        return false;
    std::u16string units;
    for (DWORD at = 0; at + 1 < size; at += 2)
    {
        const char16_t unit = static_cast<char16_t>(buffer[at] | (buffer[at + 1] << 8));
        if (unit == 0)
            break; // the first string of a multi-string, or the end of the text
        units += unit;
    }
    value = utf16ToWide(units);
    return true;
}

void PreferenceReader::readDecimal(const wchar_t* name, double& value) const
{
    std::wstring text;
    if (readText(name, kLongTextBuffer, text))
        value = parseDecimal(text.c_str());
}

bool PreferenceReader::readDword(const wchar_t* name, DWORD& value) const
{
    BYTE data[4] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    if (RegQueryValueExW(m_key, name, nullptr, &type, data, &size) != ERROR_SUCCESS)
        return false;
    // A value can be typed REG_DWORD and still hold fewer than four bytes.
    if (type != REG_DWORD || size != sizeof data)
        return false;
    value = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
            (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
    return true;
}

void PreferenceReader::readNumber(const wchar_t* name, int& value) const
{
    DWORD number = 0;
    if (readDword(name, number))
        value = static_cast<int>(number);
}

void PreferenceReader::readNumberUpTo(const wchar_t* name, DWORD maximum, int& value) const
{
    DWORD number = 0;
    // Compared unsigned, so a stored -1 is 4294967295 and fails the limit.
    if (readDword(name, number) && number <= maximum)
        value = static_cast<int>(number);
}

void PreferenceReader::readColor(const wchar_t* name, unsigned long& value) const
{
    DWORD number = 0;
    if (readDword(name, number))
        value = number;
}

void PreferenceReader::readFlag(const wchar_t* name, bool& value) const
{
    DWORD number = 0;
    if (readDword(name, number))
        value = number != 0;
}

PreferenceWriter::PreferenceWriter()
{
    // Opening comes first; the key is created only if that fails.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_WRITE, &m_key) == ERROR_SUCCESS)
        return;
    m_key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &m_key, nullptr) != ERROR_SUCCESS)
        m_key = nullptr;
}

PreferenceWriter::~PreferenceWriter()
{
    if (m_key != nullptr)
        RegCloseKey(m_key);
}

void PreferenceWriter::writeText(const wchar_t* name, const std::wstring& value) const
{
    const std::u16string units = wideToUtf16(value);
    std::vector<BYTE> data;
    data.reserve((units.size() + 1) * 2);
    for (char16_t unit : units)
    {
        data.push_back(static_cast<BYTE>(unit & 0xFF));
        data.push_back(static_cast<BYTE>(unit >> 8));
    }
    // The two zero bytes are the terminator, without which readText() would reject the value.
    data.push_back(0);
    data.push_back(0);
    RegSetValueExW(m_key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
}

void PreferenceWriter::writeDecimal(const wchar_t* name, double value) const
{
    // Sixteen digits can change the last bits of a double, so a reloaded value may differ
    // slightly.
    writeText(name, formatSignificant(value, 16));
}

void PreferenceWriter::writeNumber(const wchar_t* name, DWORD value) const
{
    const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                          static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    RegSetValueExW(m_key, name, 0, REG_DWORD, data, sizeof data);
}

#pragma once
#include <string>

#include "host/win/Registry.h"

// Reading and writing the settings key of the current user's registry, one typed value at a time.

inline constexpr const wchar_t* kSettingsKey = L"Software\\Morvel\\Lumora\\3.0\\Settings";

// Reading buffers in characters, the terminator included.
inline constexpr DWORD kLongTextBuffer = 1024;
inline constexpr DWORD kPathBuffer = 260;

// Opens the settings key for reading. Every read leaves its target unchanged when the value is
// missing, of another type or out of range.
class PreferenceReader
{
  public:
    PreferenceReader();
    ~PreferenceReader();
    PreferenceReader(const PreferenceReader&) = delete;
    PreferenceReader& operator=(const PreferenceReader&) = delete;

    bool isOpen() const { return m_key != nullptr; }

    // REG_SZ, REG_EXPAND_SZ (unexpanded) or the first string of REG_MULTI_SZ, whose data is whole
    // UTF-16 units ending in a terminator and fits `bufferChars`; no data at all is the empty text.
    // True when the value was taken.
    bool readText(const wchar_t* name, DWORD bufferChars, std::wstring& value) const;
    // A text value holding a decimal number, converted as atof does.
    void readDecimal(const wchar_t* name, double& value) const;
    // REG_DWORD values.
    void readNumber(const wchar_t* name, int& value) const;
    void readNumberUpTo(const wchar_t* name, DWORD maximum, int& value) const;
    void readColor(const wchar_t* name, unsigned long& value) const;
    void readFlag(const wchar_t* name, bool& value) const;
    template <typename Enum> void readEnum(const wchar_t* name, Enum& value) const
    {
        DWORD number = 0;
        if (readDword(name, number))
            value = static_cast<Enum>(static_cast<int>(number));
    }
    template <typename Enum>
    void readEnumUpTo(const wchar_t* name, DWORD maximum, Enum& value) const
    {
        DWORD number = 0;
        if (readDword(name, number) && number <= maximum)
            value = static_cast<Enum>(static_cast<int>(number));
    }

  private:
    bool readDword(const wchar_t* name, DWORD& value) const;
    HKEY m_key = nullptr;
};

// Opens the settings key for writing, creating it when it is missing. A write that fails is
// ignored; the values reach the registry's file when the writer closes the key.
class PreferenceWriter
{
  public:
    PreferenceWriter();
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    bool isOpen() const { return m_key != nullptr; }

    void writeText(const wchar_t* name, const std::wstring& value) const;
    // "%.16g" text.
    void writeDecimal(const wchar_t* name, double value) const;
    void writeNumber(const wchar_t* name, DWORD value) const;

  private:
    HKEY m_key = nullptr;
};

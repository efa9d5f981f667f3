#pragma once
#include <array>
#include <string>
#include <string_view>

#include "host/rx/AcRxObject.h"
#include "host/win/WinTypes.h"

// The text primitives of the scene writer: every character of a VRML file passes through them,
// so that indentation, number format and identifier rules are the same in every node.
// CstImpStreamVrml derives from this class; its node writers call line() (or writeIndent() and
// writeText()), formatNumbers(), makeIdentifier(), escapeQuoted() and colorToRgb().
//
// The output file is a file handle (host/win/File.h) owned by the derived writer (it opens and
// closes it and hands it over with setOutputFile); without one, writing is a no-op and not an
// error. A failed write records hasError() and errorCode() (the system's code, GetLastError) and
// writing goes on; the writer reports at the end.
//
// writeIndent() and formatNumbers() read the settings from LumoraPreferences::getInstance() each
// time they run, so the settings service must be registered while they are used.
class CVrmlTextOutput : public AcRxObject
{
  public:
    CVrmlTextOutput();
    ~CVrmlTextOutput() override;
    CVrmlTextOutput(const CVrmlTextOutput&) = delete;
    CVrmlTextOutput& operator=(const CVrmlTextOutput&) = delete;

    // Writes `text` (to its terminator, which is not written) as UTF-8 at the end of the output
    // file, in one write. Characters that are no valid code point are written as U+FFFD. Null
    // writes nothing. Derived writers may capture or redirect the text by overriding.
    virtual void writeText(const wchar_t* text);

    // Writes the indentation of a line at nesting `level` (indentText() of the current settings)
    // with one writeText() call, or nothing when it is empty or no file is open.
    void writeIndent(int level);

    // One line: writeIndent(level), then writeText(text). `text` carries its own "\n".
    void line(int level, const wchar_t* text);
    void line(int level, const std::wstring& text) { line(level, text.c_str()); }

    // The text of `count` numbers in the number format (vrml/NumberFormat.h) with the current
    // decimalPlaces setting, joined by single blanks, no blank at either end. `count` above the
    // number of values given is limited to them; 0 or less gives an empty text. A value that is
    // not writable (NaN, infinite, beyond the float range; see isWritable) is written as 0. No
    // length limit.
    template <typename... More>
    static std::wstring formatNumbers(int count, double first, More... more)
    {
        const std::array<double, 1 + sizeof...(More)> values{first, static_cast<double>(more)...};
        const int given = static_cast<int>(values.size());
        return formatNumberList(values.data(), count < given ? count : given,
                                currentDecimalPlaces());
    }
    // The same with the decimal places given.
    static std::wstring formatNumberList(const double* values, int count, int decimalPlaces);
    // Appends the text of one number (no blank) to `out`, 0 for a value that is not writable:
    // the writer's allocation-free path.
    static void appendNumber(std::wstring& out, double value, int decimalPlaces);
    // The decimalPlaces setting now.
    static int currentDecimalPlaces();

    // Turns a drawing name into a name that may follow DEF: ASCII letters, digits, "-" and "_"
    // stay; a blank, ",", "." and ";" become "_"; any other character becomes the decimal number
    // of its low eight bits (of each UTF-16 unit). A result that begins with a digit, "-" or "+",
    // or that is one of the VRML keywords, gets an "A" in front. An empty text stays empty. An
    // identifier longer than 255 characters keeps its first 246, then "_" and eight hexadecimal
    // digits of a hash of the whole: the same name always gives the same identifier.
    static void makeIdentifier(std::wstring& text);
    // The same identifier appended to `out` (it is ASCII, so also UTF-8); nothing for an empty
    // text.
    static void appendIdentifier(std::string& out, std::wstring_view text);

    // `text` made safe inside a VRML string in double quotes: `"` becomes `\"` and `\` becomes
    // `\\`; every other character stays.
    static std::wstring escapeQuoted(std::wstring_view text);

    // The red, green and blue fractions (0 to 1, n/255) of a colour packed with red in bits 0-7,
    // green in 8-15 and blue in 16-23; bits 24-31 are ignored.
    static void colorToRgb(int color, double& r, double& g, double& b);

    // Indentation text of one line: `level` times `indentSize` blanks (kIndentSpaces) or tabs
    // (kIndentTabs); empty for a level or size of 0 or less and for any other indent type.
    // Sizes above kMaxIndentSize count as kMaxIndentSize.
    static std::wstring indentText(int level, int indentType, int indentSize);
    static constexpr int kMaxIndentSize = 64;

    // The failure record of the writes since the last clearError().
    bool hasError() const { return m_error; }
    DWORD errorCode() const { return m_errorCode; }
    void clearError();

  protected:
    // The file written to, or INVALID_HANDLE_VALUE (or null) for none. Not owned: the caller
    // closes it.
    void setOutputFile(HANDLE file) { m_file = file; }
    HANDLE outputFile() const { return m_file; }
    bool isFileOpen() const { return m_file != INVALID_HANDLE_VALUE && m_file != nullptr; }
    // Records a failure of the derived writer (opening, compressing) as writeText records its own.
    void recordError(DWORD code);

  private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_error = false;
    DWORD m_errorCode = 0;
    std::string m_utf8; // reused for every writeText
};

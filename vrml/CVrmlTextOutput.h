#pragma once
#include <array>
#include <string>
#include <string_view>

#include "host/rx/AcRxObject.h"
#include "host/win/WinTypes.h"
#include "vrml/CVrmlLineWriter.h"
#include "vrml/CVrmlNumbers.h"

// The text part of the scene writer: the one line writer every byte of a VRML file passes
// through (out()), the numbers of the file (numbers()), the rules for names, quoted texts and
// colours, and the record of failed writes. CstImpStreamVrml derives from this class; its node
// writers write whole lines through out(), so that indentation, number format and identifier rules
// are the same in every node.
//
// Where the bytes go is the derived writer's choice (setSink(); its open file). A failed write
// is recorded there with recordError() as hasError() and errorCode() (the system's code,
// GetLastError), and writing goes on; the writer reports at the end.
//
// formatNumbers() reads decimalPlaces from LumoraPreferences::getInstance() each time it runs, so
// the settings service must be registered while it is used.
class CVrmlTextOutput : public AcRxObject
{
  public:
    CVrmlTextOutput();
    ~CVrmlTextOutput() override;
    CVrmlTextOutput(const CVrmlTextOutput&) = delete;
    CVrmlTextOutput& operator=(const CVrmlTextOutput&) = delete;

    // For writers of other modules that keep their own levels: `text` (to its terminator, which
    // is not written) as UTF-8 into the line writer, as it is; the depth is not changed.
    // Characters that are no valid code point are written as U+FFFD. Null writes nothing.
    virtual void writeText(const wchar_t* text);
    // The same writers' indentation of a line at nesting `level`, in the line writer's
    // indentation; nothing for a level of 0 or less.
    void writeIndent(int level);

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

    // Sets the line writer's indentation from the settings: `indentSize` blanks (kIndentSpaces) or
    // tabs (kIndentTabs) per level; none for a size of 0 or less and for any other indent type.
    // Sizes above kMaxIndentSize count as kMaxIndentSize.
    static void setIndentation(CVrmlLineWriter& out, int indentType, int indentSize);
    static constexpr int kMaxIndentSize = CVrmlLineWriter::kMaxIndentWidth;

    // The failure record of the writes since the last clearError().
    bool hasError() const { return m_error; }
    DWORD errorCode() const { return m_errorCode; }
    void clearError();

  protected:
    // The line writer and the numbers of the file being written.
    CVrmlLineWriter& out() { return m_out; }
    const CVrmlLineWriter& out() const { return m_out; }
    CVrmlNumbers& numbers() { return m_numbers; }
    const CVrmlNumbers& numbers() const { return m_numbers; }
    // Where the line writer's full buffers go; null keeps them in out().
    void setSink(CVrmlLineWriter::Sink* sink) { m_out.setSink(sink); }
    // Records a failure of the derived writer (writing, opening, compressing).
    void recordError(DWORD code);

  private:
    CVrmlLineWriter m_out;
    CVrmlNumbers m_numbers;
    bool m_error = false;
    DWORD m_errorCode = 0;
};

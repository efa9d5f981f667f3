#pragma once
#include <cstdio>
#include <deque>
#include <string>

#include "host/ed/AcEdInput.h"

// Lines of a script: from a text given whole (tests, --script files read at once) or from a stream
// read line by line (standard input that is no terminal). A line "*Cancel*" or one holding only
// the Escape character cancels the prompt it answers. Carriage returns before line ends are
// dropped, so scripts written on other systems read alike.
class AcEdScriptInput : public AcEdInput
{
  public:
    // The lines of `text`; a last line without line end counts.
    static AcEdScriptInput fromText(const std::string& text);
    // Lines read from `stream` as they are asked for (not owned; not closed).
    explicit AcEdScriptInput(std::FILE* stream);

    Result readLine(const std::string& prompt, std::string& line) override;
    bool isInteractive() const override { return false; }

  private:
    AcEdScriptInput() = default;
    std::deque<std::string> m_lines;
    std::FILE* m_stream = nullptr;
};

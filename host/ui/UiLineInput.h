#pragma once
#include <cstdio>
#include <string>

// Where dialogs shown as terminal forms read their answers: one line at a time, from the same
// input as the host's other prompts, so that scripts drive dialogs too.
class UiLineInput
{
  public:
    virtual ~UiLineInput() = default;
    // Shows `prompt` and reads one line (without its line break); false at the end of the input.
    virtual bool readLine(const std::string& prompt, std::string& line) = 0;
    // For a script: hands `line` back to be read again by the next prompt (it answered nothing
    // here) and returns true. A person is asked again instead: false, nothing done.
    virtual bool giveBack(const std::string& line)
    {
        (void)line;
        return false;
    }
};

// Lines from a stream, the prompt written to `out`. When the input is no terminal the line read is
// echoed after the prompt, so that a transcript shows the answers.
class StreamLineInput : public UiLineInput
{
  public:
    StreamLineInput(std::FILE* in, std::FILE* out);
    bool readLine(const std::string& prompt, std::string& line) override;

  private:
    std::FILE* m_in;
    std::FILE* m_out;
    bool m_echo;
};

// The current input: the one set last; when none is, the host's command line if it has an input
// (AcEdCommandLine), else standard input.
UiLineInput& AfxGetLineInput();
// Makes `input` current (null: standard input again); the caller keeps it alive meanwhile.
void AfxSetLineInput(UiLineInput* input);

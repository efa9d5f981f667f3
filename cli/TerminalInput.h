#pragma once
#include <string>

#include "host/ed/AcEdInput.h"

// The host's command line on a terminal: line editing and a history of the lines typed (libedit),
// kept in $XDG_STATE_HOME/lumora/history (or ~/.local/state/lumora/history) between sessions.
// Ctrl-C or a lone Escape while a line is typed cancels the prompt; Ctrl-D on an empty line ends
// the input.
class TerminalInput : public AcEdInput
{
  public:
    TerminalInput();
    ~TerminalInput() override;
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    Result readLine(const std::string& prompt, std::string& line) override;
    bool isInteractive() const override { return true; }

  private:
    std::string m_historyFile;
};

#pragma once

// Ctrl-C in the shell. While a prompt waits for an answer it cancels the prompt. While a command
// works without asking anything, the first one requests a break ("*Cancel*"; a command that asks
// acedUsrBrk() stops), and a second one before the command ends or asks again ends the program
// at once with status 130: the last way out of a command that does not listen.
namespace ShellInterrupts
{
// Installs the handler for the rest of the program's life (the prior one is put back by
// uninstall()).
void install();
void uninstall();

// A prompt starts waiting for an answer: a Ctrl-C now cancels it, earlier break requests are
// forgotten.
void beginPrompt();
// The prompt's wait ended; true when a Ctrl-C (or cancelPrompt()) cancelled it.
bool endPrompt();
// The user cancelled the waiting prompt by other means (a lone Escape).
void cancelPrompt();
// Whether the waiting prompt was cancelled.
bool isPromptCancelled();
} // namespace ShellInterrupts

/*
 * Lets a test drive dialogs from memory. TerminalDialogScope makes a scripted input and a backend
 * that writes to a memory stream current, and UiResourceScope does the same for resources parsed
 * from a string. Both do their setup in the constructor and undo it in the destructor, so they
 * must live as long as the dialogs that use them.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "host/ui/AfxResources.h"
#include "host/ui/TerminalDialogBackend.h"
#include "host/ui/UiLineInput.h"

// Test support: dialogs answered from a list of lines, their forms collected as text, with
// resources registered for the test's lifetime.

class ScriptedLineInput : public UiLineInput
{
  public:
    explicit ScriptedLineInput(std::deque<std::string> lines) : m_lines(std::move(lines)) {}
    bool readLine(const std::string& prompt, std::string& line) override
    {
        // A used-up script reports the end of input and leaves `line` and the transcript
        // unchanged.
        if (m_lines.empty())
            return false;
        line = m_lines.front();
        m_lines.pop_front();
        m_transcript += prompt + line + "\n";
        return true;
    }
    void add(const std::string& line) { m_lines.push_back(line); }
    std::size_t left() const { return m_lines.size(); }
    const std::string& transcript() const { return m_transcript; }

  private:
    std::deque<std::string> m_lines;
    std::string m_transcript;
};

// The terminal form backend writing into memory, answered by a script, current while it lives.
class TerminalDialogScope
{
  public:
    explicit TerminalDialogScope(std::deque<std::string> answers = {})
        : m_input(std::move(answers)), m_out(open_memstream(&m_buffer, &m_size)), m_backend(m_out)
    {
        AfxSetUiBackend(&m_backend);
        AfxSetLineInput(&m_input);
    }
    ~TerminalDialogScope()
    {
        // Both settings point at members, so they are withdrawn before those members are
        // destroyed.
        AfxSetUiBackend(nullptr);
        AfxSetLineInput(nullptr);
        // Closing flushes and may still move the buffer, so it comes before the free, which
        // open_memstream leaves to its caller.
        std::fclose(m_out);
        std::free(m_buffer);
    }
    TerminalDialogScope(const TerminalDialogScope&) = delete;
    TerminalDialogScope& operator=(const TerminalDialogScope&) = delete;

    ScriptedLineInput& input() { return m_input; }
    // Everything printed so far.
    std::string output()
    {
        // The buffer pointer and size are up to date only after a flush.
        std::fflush(m_out);
        return std::string(m_buffer, m_size);
    }

  private:
    ScriptedLineInput m_input;
    // These two must be declared before m_out: open_memstream keeps their addresses, and their
    // initialisers would otherwise run after it. m_backend follows m_out because it takes the
    // opened stream.
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_out;
    TerminalDialogBackend m_backend;
};

// Registers resources parsed from `text` under a made-up module handle while it lives.
class UiResourceScope
{
  public:
    explicit UiResourceScope(const std::string& text)
    {
        auto resources = std::make_shared<UiResources>();
        std::string error;
        m_parsed = parseUiResources(text, *resources, error);
        m_error = error;
        // Registered even after a failed parse, with whatever was read; the test checks parsed()
        // and error().
        AfxRegisterUiResources(module(), resources);
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(module());
    }
    ~UiResourceScope()
    {
        // The earlier handle returns first, so this object's handle is no longer current when its
        // registration changes.
        AfxSetResourceHandle(m_previous);
        AfxRegisterUiResources(module(), nullptr);
    }
    UiResourceScope(const UiResourceScope&) = delete;
    UiResourceScope& operator=(const UiResourceScope&) = delete;

    bool parsed() const { return m_parsed; }
    const std::string& error() const { return m_error; }
    // The object's own address serves as the handle: it differs between living scopes and stays
    // the same throughout.
    HINSTANCE module() const
    {
        return reinterpret_cast<HINSTANCE>(const_cast<UiResourceScope*>(this));
    }

  private:
    bool m_parsed = false;
    std::string m_error;
    HINSTANCE m_previous = nullptr;
};

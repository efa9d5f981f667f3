#pragma once
#include <deque>
#include <string>
#include <vector>

class AcEdInput;

// The host's command line: prompts out, answers in.
//
// Answers come from lines of the input. As in the host's script files, a blank or the end of a
// line ends an answer, so one line may answer several prompts ("LA Walls" answers two); a text in
// double quotes is one answer with its blanks, and so is a LISP form in parentheses. An empty
// line is one empty answer. Answers left over from a line answer the next prompts; a cancel
// drops them.
//
// Results: kAnswer, kCancel (the user cancelled, or nothing can answer: no input), kEnd (the
// input ended; the caller cancels what it was doing, and inputEnded() stays true).
class AcEdCommandLine
{
  public:
    enum class Result
    {
        kAnswer,
        kCancel,
        kEnd,
    };
    enum class Mode
    {
        kWord, // a blank ends the answer
        kLine, // the rest of the line is the answer (texts with blanks)
    };

    static AcEdCommandLine& instance();

    // The input read from now on (null: none, every prompt is cancelled). Not owned.
    void setInput(AcEdInput* input);
    AcEdInput* input() const { return m_input; }

    // Shows `prompt` (UTF-8) and takes one answer.
    Result ask(const std::string& prompt, std::string& answer, Mode mode = Mode::kWord);
    // Answers given by a program (acedCommand) before any the input has; they are answered in
    // order and not echoed while "cmdecho" is 0.
    void pushAnswers(const std::vector<std::string>& answers);
    // Puts a line of the input back in front, its answers to be taken by the next prompts (a line
    // that answered nothing where it was read).
    void giveBack(const std::string& line);
    // Drops answers left over from the last line (after a cancel or an error).
    void discardPending();
    // Drops the answers a program gave that its command did not take.
    void dropProgramAnswers();
    bool hasPending() const { return !m_pending.empty(); }
    bool inputEnded() const { return m_ended; }
    // Reads on after an end of the input that was a keystroke (Ctrl-D on a terminal), so that a
    // question about the session's end can still be answered.
    void resumeAfterEnd() { m_ended = false; }

    // Splits one line into answers by the rule above.
    static std::vector<std::string> splitAnswers(const std::string& line);

  private:
    struct Pending
    {
        std::string text;
        bool fromProgram;
    };

    AcEdInput* m_input = nullptr;
    std::deque<Pending> m_pending;
    bool m_ended = false;
};

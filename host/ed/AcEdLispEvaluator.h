#pragma once
#include <string>

// The LISP forms the host's command line takes: a call of a defined function without arguments,
// "(C:NAME)" or "(NAME)". Anything else is refused with the host's error line ("; error: ...") on
// the command line; the host goes on.
class AcEdLispEvaluator
{
  public:
    enum class Outcome
    {
        kCalled, // the function ran
        kError,  // the form was refused (message printed)
    };

    // Evaluates `form` (UTF-8) in the current drawing.
    static Outcome evaluate(const std::string& form);
    // Calls the function `name` (case ignored) of the current drawing; false when undefined.
    static bool call(const std::wstring& name);
    // Whether the current drawing defines `name`.
    static bool isDefined(const std::wstring& name);

    // The code of the function being called, or -1.
    static int currentFunctionCode();
};

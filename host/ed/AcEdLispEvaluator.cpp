/*
 * Runs functions that modules have defined in the current document; it is no general LISP
 * interpreter. evaluate() accepts a flat list with just a function name, prints the first check
 * that fails as an error, and otherwise hands over to call(). That finds the module behind the
 * function and starts it through its handler or by a message, with the function's code readable
 * through currentFunctionCode() meanwhile. Lookups go by the current document, so the caller must
 * have made the right one current.
 */
#include "host/ed/AcEdLispEvaluator.h"

#include <cctype>

#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/db/AdsCodes.h"
#include "host/ed/acutPrintf.h"
#include "host/win/WideText.h"

namespace
{
int g_functionCode = -1;

void lispError(const std::string& text)
{
    acutPrintf(L"\n; error: %hs", text.c_str());
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The items of a list "(a b c)" that holds only atoms; false when the text is no such list.
bool listItems(const std::string& form, std::vector<std::string>& items, std::string& error)
{
    std::size_t begin = 0;
    std::size_t end = form.size();
    while (begin < end && isBlank(form[begin]))
        ++begin;
    while (end > begin && isBlank(form[end - 1]))
        --end;
    if (begin == end || form[begin] != '(' || form[end - 1] != ')')
    {
        error = "malformed list";
        return false;
    }
    std::string item;
    for (std::size_t at = begin + 1; at + 1 < end; ++at)
    {
        const char c = form[at];
        if (c == '(' || c == ')' || c == '"' || c == '\'')
        {
            error = c == '(' || c == ')' ? "malformed list" : "bad argument type";
            // Nested forms and quoted data are beyond this command line.
            if (c == '(' || c == ')')
            {
                // Counts over the whole form to choose the message: "(a (b))" balances and is
                // reported as nested, while "(a (b)" ends at depth 1 and stays a malformed list.
                int depth = 0;
                for (std::size_t i = begin; i < end; ++i)
                    depth += form[i] == '(' ? 1 : form[i] == ')' ? -1 : 0;
                if (depth == 0)
                    error = "bad function: nested forms are not evaluated here";
            }
            return false;
        }
        if (isBlank(c))
        {
            if (!item.empty())
                items.push_back(std::move(item));
            // A moved-from string has no promised content, so it is emptied before the next item
            // is collected.
            item.clear();
        }
        else
            item += c;
    }
    if (!item.empty())
        items.push_back(std::move(item));
    return true;
}
} // namespace

int AcEdLispEvaluator::currentFunctionCode()
{
    return g_functionCode;
}

bool AcEdLispEvaluator::isDefined(const std::wstring& name)
{
    AcApDocument* document = acDocManager->curDocument();
    return document != nullptr && document->lispFunctions().find(name) != nullptr;
}

bool AcEdLispEvaluator::call(const std::wstring& name)
{
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return false;
    const AcApLispFunctions::Function* function = document->lispFunctions().find(name);
    if (function == nullptr)
        return false;
    AcApLoadedModules& modules = AcApLoadedModules::instance();
    AcApLoadedModules::Module* module = modules.fromAppId(function->appId);
    if (module == nullptr)
        return false;
    // Saved because a function may call another one: when the inner call returns, the outer
    // function finds its own code again. Outside any call the value is -1.
    const int previous = g_functionCode;
    g_functionCode = function->code;
    if (function->handler != nullptr)
        function->handler();
    else
        modules.send(*module, AcRx::kInvkSubrMsg);
    g_functionCode = previous;
    return true;
}

AcEdLispEvaluator::Outcome AcEdLispEvaluator::evaluate(const std::string& form)
{
    std::vector<std::string> items;
    std::string error;
    if (!listItems(form, items, error))
    {
        lispError(error);
        return Outcome::kError;
    }
    // "()" and "( )" are well-formed lists without items, and end here.
    if (items.empty())
    {
        lispError("bad function: nil");
        return Outcome::kError;
    }
    const std::wstring name = utf8ToWide(items.front());
    // Checked before the arguments, so "(foo 1)" with foo undefined reports the missing definition
    // and not the argument.
    if (!isDefined(name))
    {
        std::string shown = items.front();
        // The cast keeps bytes above 127 from reaching toupper as negative values, which it does
        // not accept.
        for (char& c : shown)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        lispError("no function definition: " + shown);
        return Outcome::kError;
    }
    if (items.size() > 1)
    {
        lispError("too many arguments");
        return Outcome::kError;
    }
    call(name);
    return Outcome::kCalled;
}

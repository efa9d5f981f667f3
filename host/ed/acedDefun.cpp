/*
 * Keeps the LISP functions of applications per drawing: each definition, removal or handler goes
 * to the function table of the document that is current at the time of the call, under the
 * application whose message is running. The table decides about clashes between applications, and
 * its answer becomes RTNORM or RTERROR. Queued expressions follow the current document too, but
 * need no running application.
 */
#include "host/ed/acedDefun.h"

#include <string>

#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/db/AdsCodes.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdLispEvaluator.h"
#include "host/ed/acutPrintf.h"

namespace
{
AcApLispFunctions* currentFunctions()
{
    AcApDocument* document = acDocManager->curDocument();
    return document ? &document->lispFunctions() : nullptr;
}

const void* currentApplication()
{
    return AcApLoadedModules::instance().current();
}
} // namespace

int acedDefun(const wchar_t* name, short code)
{
    AcApLispFunctions* functions = currentFunctions();
    if (name == nullptr || *name == L'\0' || code < 0 || functions == nullptr ||
        currentApplication() == nullptr)
        return RTERROR;
    return functions->define(name, code, currentApplication()) ? RTNORM : RTERROR;
}

int acedUndef(const wchar_t* name, short code)
{
    AcApLispFunctions* functions = currentFunctions();
    if (name == nullptr || functions == nullptr)
        return RTERROR;
    return functions->undefine(name, code, currentApplication()) ? RTNORM : RTERROR;
}

int acedRegFunc(int (*handler)(), short code)
{
    AcApLispFunctions* functions = currentFunctions();
    if (functions == nullptr || currentApplication() == nullptr)
        return RTERROR;
    functions->setHandler(code, currentApplication(), handler);
    return RTNORM;
}

int acedGetFunCode()
{
    // A negative code from the evaluator means that no function is being called; it cannot clash
    // with a defined function, because acedDefun refuses negative codes.
    const int code = AcEdLispEvaluator::currentFunctionCode();
    return code < 0 ? RTERROR : code;
}

int ads_queueexpr(const wchar_t* expression)
{
    AcApDocument* document = acDocManager->curDocument();
    if (expression == nullptr || document == nullptr)
        return RTERROR;
    AcEdCommandProcessor::instance().queueExpression(document, expression);
    return RTNORM;
}

void acdbFail(const wchar_t* message)
{
    acutPrintf(L"\n; error: %s", message ? message : L"");
}

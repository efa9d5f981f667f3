#pragma once
#include <string>
#include <vector>

// Host-internal: the LISP functions defined in one drawing, each by the application that defined
// it with its function code, and the functions registered to be called directly.
class AcApLispFunctions
{
  public:
    struct Function
    {
        std::wstring name; // as defined; looked up without regard to case
        int code = 0;
        const void* appId = nullptr;
        int (*handler)() = nullptr; // registered with acedRegFunc, else null
    };

    // False when the name is taken by another application.
    bool define(const std::wstring& name, int code, const void* appId);
    // False when `appId` has no function of that name and code.
    bool undefine(const std::wstring& name, int code, const void* appId);
    // Registers `handler` for the function `code` of `appId`; null forgets the handler.
    void setHandler(int code, const void* appId, int (*handler)());
    // Forgets every function of an application (it is unloaded).
    void forgetApplication(const void* appId);

    // The function of that name (case ignored), or null.
    const Function* find(const std::wstring& name) const;
    const std::vector<Function>& functions() const { return m_functions; }

  private:
    std::vector<Function> m_functions;
    struct Registered
    {
        int code;
        const void* appId;
        int (*handler)();
    };
    std::vector<Registered> m_handlers;
};

#pragma once

// The LISP functions the module defines in every open drawing. A function's code is its index in
// the table; the one function, "C:vrml_init", loads the module's menu when it is missing.
class CLispImp
{
  public:
    struct Entry
    {
        const wchar_t* name;
        int (*handler)();      // returns the host's result code (RSRSLT)
        bool registerDirectly; // also acedRegFunc
    };

    CLispImp() = default;
    virtual ~CLispImp() = default;
    CLispImp(const CLispImp&) = delete;
    CLispImp& operator=(const CLispImp&) = delete;

    // Defines every function in the current drawing, in table order; false at the first refusal.
    bool defineFunctions();
    // Undefines the function of code 0; true.
    bool undefineFunctions();
    // Calls the function the host says is being called; false (with "Received nonexistent
    // function code." through acdbFail) for a code outside the table, or when the handler did not
    // return RSRSLT.
    bool invokeFunction();

    static const Entry* table(int& count);
};

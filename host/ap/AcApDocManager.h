#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/ap/AcApDocument.h"
#include "host/win/WinTypes.h"

// The host's open drawings and which one is current, and the host's resource-handle stack.
//
// The current document's database is the working database (acdbCurDwg()). Opening a drawing makes
// it current and sends kLoadDwgMsg to every loaded application with it current; closing sends
// kUnloadDwgMsg first and makes the last opened drawing left current.
class AcApDocManager
{
  public:
    static AcApDocManager& instance();

    // The current document, or null when no drawing is open.
    AcApDocument* curDocument() const { return m_current; }
    AcApDocument* mdiActiveDocument() const { return m_current; }
    int documentCount() const { return static_cast<int>(m_documents.size()); }
    // Host-internal: every open document, in the order they were opened.
    std::vector<AcApDocument*> documents() const;

    // Host-internal: takes `database` as a newly opened drawing (`fileName` empty for a new one)
    // and makes it current.
    AcApDocument* addDocument(std::unique_ptr<AcDbDatabase> database, std::wstring fileName);
    // Host-internal: closes `document` (unsaved changes are lost; the caller asked).
    void closeDocument(AcApDocument* document);
    // Makes `document` current; eOk, or eInvalidInput for a document that is not open.
    int setCurDocument(AcApDocument* document);

    // Makes `instance` the module whose resources are used, until the matching pop.
    void pushResourceHandle(HINSTANCE instance);
    // Restores the handle current before the last push; nothing when the stack is empty.
    void popResourceHandle();
    // Host-internal: the handle the last push made current; null (the host's own) when none.
    HINSTANCE curResourceHandle() const;
    // Host-internal: the number of pushes not yet popped.
    std::size_t resourceDepth() const { return m_resources.size(); }
    // Host-internal: drops every push above `depth` (after a command left its pushes behind).
    void restoreResourceDepth(std::size_t depth);

    // Host-internal: makes a document current for a scope, then restores the previous one.
    class CurrentDocumentScope
    {
      public:
        explicit CurrentDocumentScope(AcApDocument* document);
        ~CurrentDocumentScope();
        CurrentDocumentScope(const CurrentDocumentScope&) = delete;
        CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;

      private:
        AcApDocument* m_previous;
    };

  private:
    AcApDocManager() = default;
    void makeCurrent(AcApDocument* document);

    std::vector<std::unique_ptr<AcApDocument>> m_documents;
    AcApDocument* m_current = nullptr;
    std::vector<HINSTANCE> m_resources;
};

inline AcApDocManager* acDocManagerPtr()
{
    return &AcApDocManager::instance();
}
#define acDocManager acDocManagerPtr()

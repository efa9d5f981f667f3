#include "host/ap/AcApDocManager.h"

#include <algorithm>

#include "host/ap/AcApLoadedModules.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"

AcApDocManager& AcApDocManager::instance()
{
    static AcApDocManager manager;
    return manager;
}

std::vector<AcApDocument*> AcApDocManager::documents() const
{
    std::vector<AcApDocument*> documents;
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

void AcApDocManager::makeCurrent(AcApDocument* document)
{
    m_current = document;
    acdbHostApplicationServices()->setWorkingDatabase(document ? document->database() : nullptr);
}

AcApDocument* AcApDocManager::addDocument(std::unique_ptr<AcDbDatabase> database,
                                          std::wstring fileName)
{
    m_documents.push_back(std::make_unique<AcApDocument>(std::move(database), std::move(fileName)));
    AcApDocument* document = m_documents.back().get();
    makeCurrent(document);
    AcApLoadedModules::instance().sendToAll(AcRx::kLoadDwgMsg);
    return document;
}

void AcApDocManager::closeDocument(AcApDocument* document)
{
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [&](const auto& open) { return open.get() == document; });
    if (found == m_documents.end())
        return;
    {
        CurrentDocumentScope scope(document);
        AcApLoadedModules::instance().sendToAll(AcRx::kUnloadDwgMsg);
    }
    std::unique_ptr<AcApDocument> closing = std::move(*found);
    m_documents.erase(found);
    if (m_current == document || m_current == nullptr)
        makeCurrent(m_documents.empty() ? nullptr : m_documents.back().get());
}

int AcApDocManager::setCurDocument(AcApDocument* document)
{
    for (const auto& open : m_documents)
        if (open.get() == document)
        {
            makeCurrent(document);
            return 0;
        }
    return 3;
}

void AcApDocManager::pushResourceHandle(HINSTANCE instance)
{
    m_resources.push_back(instance);
}

void AcApDocManager::popResourceHandle()
{
    if (!m_resources.empty())
        m_resources.pop_back();
}

HINSTANCE AcApDocManager::curResourceHandle() const
{
    return m_resources.empty() ? nullptr : m_resources.back();
}

void AcApDocManager::restoreResourceDepth(std::size_t depth)
{
    if (m_resources.size() > depth)
        m_resources.resize(depth);
}

AcApDocManager::CurrentDocumentScope::CurrentDocumentScope(AcApDocument* document)
    : m_previous(AcApDocManager::instance().curDocument())
{
    AcApDocManager::instance().makeCurrent(document);
}

AcApDocManager::CurrentDocumentScope::~CurrentDocumentScope()
{
    AcApDocManager& manager = AcApDocManager::instance();
    const std::vector<AcApDocument*> open = manager.documents();
    // The previous document may have been closed meanwhile.
    const bool stillOpen = std::find(open.begin(), open.end(), m_previous) != open.end();
    manager.makeCurrent(stillOpen ? m_previous : (open.empty() ? nullptr : open.back()));
}

/*
 * A linear scan gives a material the index of its first match, and adding appends only when there
 * is none. Entering one table into another yields a map from old indices to new. Callers get the
 * current thread's table if one is set, otherwise the process-wide one, null until created.
 */
#include "model/MaterialManager.h"

#include "host/ge/AcGeTol.h"

namespace
{
MaterialManager* g_pMaterialManager = nullptr;
thread_local MaterialManager* t_threadTable = nullptr;
} // namespace

MaterialManager::MaterialManager(Matching matching) : m_matching(matching) {}
MaterialManager::~MaterialManager() = default;

int MaterialManager::find(const MaterialData& material) const
{
    const double tolerance = AcGeContext::gTol.equalPoint();
    // Adding only appends, so the first match stays first and the remembered answer holds while
    // the tolerance is unchanged. Misses are not remembered, since a later add could turn them
    // into hits.
    if (m_lastIndex >= 0 && tolerance == m_lastTolerance && material.isIdenticalTo(m_lastQuery))
        return m_lastIndex;
    for (int i = 0; i < m_materials.length(); ++i)
    {
        const bool matches = m_matching == Matching::kIdentical
                                 ? m_materials[i].isIdenticalTo(material)
                                 : m_materials[i] == material;
        if (matches)
        {
            m_lastQuery = material;
            m_lastTolerance = tolerance;
            m_lastIndex = i;
            return i;
        }
    }
    return -1;
}

std::vector<int> MaterialManager::enterInto(MaterialManager& table) const
{
    std::vector<int> indices(static_cast<std::size_t>(size()));
    for (int i = 0; i < size(); ++i)
    {
        const MaterialData& material = m_materials[i];
        const int found = table.find(material);
        // Several entries can share an index: two that both match entry 0 give {0, 0}.
        indices[static_cast<std::size_t>(i)] = found != -1 ? found : table.add(material);
    }
    return indices;
}

// {0, 1, 2} passes and {0, 0} does not; an empty map passes.
bool MaterialManager::keepsIndices(const std::vector<int>& indices)
{
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] != static_cast<int>(i))
            return false;
    return true;
}

int MaterialManager::add(const MaterialData& material)
{
    if (find(material) != -1)
        return -1;
    return m_materials.append(material);
}

bool MaterialManager::getAt(int index, MaterialData& material) const
{
    if (index < 0 || index >= m_materials.length())
        return false;
    material = m_materials[index];
    return true;
}

bool createMaterialManager()
{
    if (g_pMaterialManager != nullptr)
        return false;
    g_pMaterialManager = new MaterialManager();
    return true;
}

void destroyMaterialManager()
{
    delete g_pMaterialManager;
    g_pMaterialManager = nullptr;
}

MaterialManager* materialManager()
{
    return t_threadTable != nullptr ? t_threadTable : g_pMaterialManager;
}

ThreadMaterialTable::ThreadMaterialTable(MaterialManager& table) : m_previous(t_threadTable)
{
    t_threadTable = &table;
}

ThreadMaterialTable::~ThreadMaterialTable()
{
    // Guards on one thread must end in reverse order, or this puts back the wrong table.
    t_threadTable = m_previous;
}

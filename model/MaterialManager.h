#pragma once
#include <vector>

#include "host/rx/AcArray.h"
#include "model/MaterialData.h"

// The process-wide material table: every distinct material met while the module is loaded, in
// the order of first addition. An entry's index, from 0, numbers the material's name in the
// files (Material1 for index 0) and stays the same across exports until the module unloads.
// Entries are never changed or removed.
class MaterialManager
{
  public:
    // How find() compares: equal within the point tolerance (the process-wide table), or
    // identical (a table of one part of a drawing captured on its own thread, whose entries are
    // entered into the process-wide table afterwards, in order, as if met there one by one).
    enum class Matching
    {
        kEqual,
        kIdentical
    };

    explicit MaterialManager(Matching matching = Matching::kEqual);
    virtual ~MaterialManager();
    MaterialManager(const MaterialManager&) = delete;
    MaterialManager& operator=(const MaterialManager&) = delete;

    // The lowest index whose entry equals `material` (MaterialData::operator==, or isIdenticalTo
    // for Matching::kIdentical), or -1.
    int find(const MaterialData& material) const;
    // Appends a copy and returns its index; returns -1, leaving the table unchanged, when an
    // equal entry exists already.
    int add(const MaterialData& material);
    // Copies the entry at `index` into `material` and returns true; for an index outside
    // 0..size()-1 returns false and leaves `material` unchanged.
    bool getAt(int index, MaterialData& material) const;
    // Number of entries.
    int size() const { return m_materials.length(); }

    // Enters this table's entries, in order, into `table` as a lookup of each there would (the
    // lowest equal entry, else a new one at the end) and answers each entry's index in `table`.
    // For a table of one part of a drawing, entered into the process-wide one.
    std::vector<int> enterInto(MaterialManager& table) const;
    // Whether `indices` (from enterInto) keeps every entry at its own index.
    static bool keepsIndices(const std::vector<int>& indices);

  private:
    Matching m_matching;
    AcArray<MaterialData> m_materials{0, 8};

    // Faces of one entity arrive with one and the same record, so the last successful lookup is
    // remembered. Its answer stays right while the tolerance is unchanged: entries are only ever
    // appended, behind the one found.
    mutable MaterialData m_lastQuery;
    mutable double m_lastTolerance = 0.0;
    mutable int m_lastIndex = -1;
};

// Creates the one table and returns true; returns false and keeps the existing table when there
// is one already.
bool createMaterialManager();
// Deletes the table, if any; afterwards there is none.
void destroyMaterialManager();
// The table, or null before createMaterialManager() and after destroyMaterialManager(); on a
// thread inside a ThreadMaterialTable, that scope's table.
MaterialManager* materialManager();

// While it lives, materialManager() answers `table` on the calling thread (and only there): the
// meshes of a part of the drawing captured on a thread of its own number their materials in a
// table of that part, which cannot race with other threads.
class ThreadMaterialTable
{
  public:
    explicit ThreadMaterialTable(MaterialManager& table);
    ~ThreadMaterialTable();
    ThreadMaterialTable(const ThreadMaterialTable&) = delete;
    ThreadMaterialTable& operator=(const ThreadMaterialTable&) = delete;

  private:
    MaterialManager* m_previous;
};

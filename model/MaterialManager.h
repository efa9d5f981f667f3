#pragma once
#include "host/rx/AcArray.h"
#include "model/MaterialData.h"

// The process-wide material table: every distinct material met while the module is loaded, in
// the order of first addition. An entry's index, from 0, numbers the material's name in the
// files (Material1 for index 0) and stays the same across exports until the module unloads.
// Entries are never changed or removed.
class MaterialManager
{
  public:
    MaterialManager();
    virtual ~MaterialManager();
    MaterialManager(const MaterialManager&) = delete;
    MaterialManager& operator=(const MaterialManager&) = delete;

    // The lowest index whose entry equals `material` (MaterialData::operator==), or -1.
    int find(const MaterialData& material) const;
    // Appends a copy and returns its index; returns -1, leaving the table unchanged, when an
    // equal entry exists already.
    int add(const MaterialData& material);
    // Copies the entry at `index` into `material` and returns true; for an index outside
    // 0..size()-1 returns false and leaves `material` unchanged.
    bool getAt(int index, MaterialData& material) const;
    // Number of entries.
    int size() const { return m_materials.length(); }

  private:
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
// The table, or null before createMaterialManager() and after destroyMaterialManager().
MaterialManager* materialManager();

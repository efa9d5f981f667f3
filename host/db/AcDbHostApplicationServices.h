#pragma once

class AcDbDatabase;

// The host's services to the database: above all, which drawing is the working one.
class AcDbHostApplicationServices
{
  public:
    // The drawing that commands and module functions work on; null when none is open. The host does
    // not own it; a database that is destroyed stops being the working one.
    AcDbDatabase* workingDatabase() const { return m_working; }
    void setWorkingDatabase(AcDbDatabase* database) { m_working = database; }

  private:
    AcDbDatabase* m_working = nullptr;
};

// The process's one instance.
AcDbHostApplicationServices* acdbHostApplicationServices();

// The working database (acdbHostApplicationServices()->workingDatabase()).
inline AcDbDatabase* acdbCurDwg()
{
    return acdbHostApplicationServices()->workingDatabase();
}

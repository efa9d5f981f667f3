/*
 * Looks the name up with the table open for reading and adds a record only when it is missing,
 * closing the table on each path after it was opened.
 */
#include "host/db/acdbRegApp.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AdsCodes.h"

int acdbRegApp(const wchar_t* appName)
{
    AcDbDatabase* db = acdbCurDwg();
    if (db == nullptr || acdbSNValid(appName) != RTNORM)
        return RTERROR;
    AcDbRegAppTable* table = nullptr;
    if (db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk)
        return RTERROR;
    if (table->has(appName))
    {
        table->close();
        return RTNORM;
    }
    // Write access is asked for only now, so repeating a registration needs none.
    if (table->upgradeOpen() != Acad::eOk)
    {
        table->close();
        return RTERROR;
    }
    auto* record = new AcDbRegAppTableRecord;
    record->setName(appName);
    const Acad::ErrorStatus status = table->add(record);
    // A refused record still belongs to this function.
    if (status == Acad::eOk)
        record->close();
    else
        delete record;
    table->close();
    return status == Acad::eOk ? RTNORM : RTERROR;
}

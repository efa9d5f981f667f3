#pragma once
#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

class AcDbSymbolTableRecord;

// Makes the symbol tables the database keeps (BLOCK_RECORD, LAYER, VIEW, VPORT, APPID) and their
// records from the records of the TABLES section, and the named coordinate systems of the UCS
// table; LTYPE, STYLE and DIMSTYLE are passed over. A record joins the table of its own type
// wherever it stands, so that a record outside its TABLE (a damaged file) is still read.
class DxfTableReader
{
  public:
    DxfTableReader(DxfReadContext& context, DxfLoadPlan& plan);

    void read(const DxfRecord& record);

  private:
    void readTable(const DxfRecord& record);
    void readRecord(const DxfRecord& record, DxfTableKind kind);
    void readUcs(const DxfRecord& record);

    DxfReadContext& m_context;
    DxfLoadPlan& m_plan;
};

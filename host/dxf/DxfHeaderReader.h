#pragma once
#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// Takes the header variables the database keeps from the records of the HEADER section (one
// record per variable: its 9 group, then its values): $ACADVER, $DWGCODEPAGE, $UCSORG, $UCSXDIR,
// $UCSYDIR, $EXTMIN, $EXTMAX, $HANDSEED, $TILEMODE and $HANDLING. Others are passed over.
class DxfHeaderReader
{
  public:
    DxfHeaderReader(DxfReadContext& context, DxfHeaderValues& values);

    void read(const DxfRecord& record);

  private:
    AcGePoint3d point(const DxfRecord& record);
    std::string_view word(const DxfRecord& record);

    DxfReadContext& m_context;
    DxfHeaderValues& m_values;
};

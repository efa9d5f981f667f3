#pragma once
#include <map>
#include <string>

#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfPolylineBuilder.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// Makes the entities of the ENTITIES section and of block definitions, record by record, and adds
// them to the plan in file order. A POLYLINE takes the VERTEX records up to its SEQEND; the ATTRIB
// records after an INSERT (up to their SEQEND) belong to the reference, not to the space: they
// become its attributes. A VERTEX, ATTRIB or SEQEND out of place is reported and passed over.
class DxfEntityReader
{
  public:
    // `classNames`: the CLASSES section's file type names and their class names.
    DxfEntityReader(DxfReadContext& context, DxfLoadPlan& plan,
                    const std::map<std::string, std::wstring>& classNames);

    // One record that stands in `container`.
    void read(const DxfRecord& record, DxfContainer container);
    // Ends what is still open (a POLYLINE or the attributes of an INSERT without SEQEND) at the end
    // of a section or block definition.
    void finish();
    // The polyline whose VERTEX records are being read, or null.
    DxfPolylineBuilder* openPolyline() { return m_polyline.active() ? &m_polyline : nullptr; }

  private:
    void readEntity(const DxfRecord& record, DxfContainer container);
    std::unique_ptr<AcDbEntity> makeEntity(const DxfRecord& record, int& insertName,
                                           bool& attributesFollow);
    void finishPolyline();
    void readAttribute(const DxfRecord& record);
    void reportStray(const DxfRecord& record);

    DxfReadContext& m_context;
    DxfLoadPlan& m_plan;
    const std::map<std::string, std::wstring>& m_classNames;
    DxfPolylineBuilder m_polyline;
    DxfPendingEntity m_polylineEntry;
    bool m_inAttributes = false;
    DxfPosition m_openPosition;
};

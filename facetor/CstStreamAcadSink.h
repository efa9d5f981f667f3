#pragma once
#include <optional>
#include <string>
#include <vector>

#include "facetor/CFacetSink.h"
#include "facetor/CstStreamAcad.h"

// Library-internal: receives what the tessellator makes of one entity, places it (pushed matrices,
// block transforms), leaves out faces with a non-finite coordinate and hands the rest over through
// the stream's callbacks with the right colour.
class CstStreamAcad::Sink : public CFacetSink
{
  public:
    // `entityColor` and `layerColor`: the entity's resolved colour and its layer's colour (for
    // pieces with a BYLAYER colour of their own).
    Sink(CstStreamAcad& stream, const AcDbEntity& entity, int entityColor, int layerColor);

    void addShell(const CFacetShell& shell, std::optional<Adesk::UInt16> ownColor) override;
    void addGrid(const CFacetGrid& grid) override;
    void reportProblem(const std::wstring& message) override;
    bool wants(FlatKind kind) const override;
    void withheld(FlatKind kind) override;
    void addWire(std::span<const AcGePoint3d> points, bool closed) override;
    void addText(const CFacetText& text) override;

    unsigned long skippedFaces() const { return m_skippedFaces; }
    bool hadProblems() const { return m_problems > 0; }

  private:
    // The position (1-based) in a face of `count` corners of the corner handed over k-th.
    Adesk::Int32 mirroredCornerAt(Adesk::Int32 k, Adesk::Int32 count) const;
    void placeAll(const std::vector<AcGePoint3d>& points, std::vector<AcGePoint3d>& placed,
                  std::vector<char>& finite) const;
    void handOverShell(const std::vector<AcGePoint3d>& points,
                       const std::vector<Adesk::Int32>& faceList, unsigned long faces, int color);
    void beginPiece(int color);
    void endPiece(unsigned long faces);

    CstStreamAcad& m_stream;
    const AcDbEntity& m_entity;
    int m_entityColor;
    int m_layerColor;
    AcGeMatrix3d m_placement;
    // A mirroring placement turns faces inside out; their corners are then handed over reversed
    // behind the first one.
    bool m_mirrored;
    unsigned long m_skippedFaces = 0;
    unsigned long m_problems = 0;
};

// Viewpoints and background. Not built yet: every operation writes nothing, so that files stay
// valid while these nodes are missing.
#include "vrml/CstImpStreamVrml.h"

void CstImpStreamVrml::writeBackground() {}

void CstImpStreamVrml::writeDefaultViewpoint() {}

void CstImpStreamVrml::writeStandardViewpoints() {}

void CstImpStreamVrml::writeViewpoint(const Viewpoint&, const wchar_t*, const wchar_t*) {}

void CstImpStreamVrml::writeViews() {}

bool CstImpStreamVrml::getCurrentViewpoint(Viewpoint&) { return false; }

void CstImpStreamVrml::computeViewpoint(const AcGePoint3d& eye, const AcGePoint3d&, const AcGeVector3d&,
                                        Viewpoint& viewpoint)
{
    viewpoint.setPosition(eye);
}

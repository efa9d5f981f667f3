#pragma once

class AcDbDatabase;
class AcGeMatrix3d;

// The matrix from the current user coordinate system of `database` (the working database when
// null) to world coordinates: the UCS of paper space when paper space is current, else that of
// model space. Its axes are made orthonormal from the stored X and Y directions. False, with the
// identity, when there is no database.
bool acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* database = nullptr);

#pragma once

// Tolerances for geometric equality. Points are equal when their distance is at most
// equalPoint(); vectors when the distance of their ends is at most equalVector().
class AcGeTol
{
  public:
    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double tolerance) { m_equalPoint = tolerance; }
    void setEqualVector(double tolerance) { m_equalVector = tolerance; }

  private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-10;
};

struct AcGeContext
{
    // The process-wide tolerance every geometric comparison uses unless it is given another.
    static AcGeTol gTol;
};

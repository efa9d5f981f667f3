#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

class AcDbDatabase;

// The entities of a drawing's current space by file type and run-time class, with the faces the
// tessellating stream (CstStreamAcad) makes of each kind and the problems it met.
struct InfoEntityTally
{
    struct Kind
    {
        unsigned long entities = 0;
        unsigned long faces = 0;
    };
    // (file type, class name) to counts, in that order.
    std::map<std::pair<std::wstring, std::wstring>, Kind> kinds;
    // The tessellator's first problems in full, the count of all, and the others per kind.
    std::vector<std::wstring> problems;
    unsigned long problemCount = 0;
    std::map<std::wstring, unsigned long> omittedProblems;

    // Counts and tessellates every entity of the current space (erased ones left out).
    static InfoEntityTally of(AcDbDatabase& db);
};

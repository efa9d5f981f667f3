/*
 * Builds selection sets from typed answers or a preset list and lets callers read and free them by
 * name. acedSSGet turns each answer into entities through answerEntities, gathers them in an
 * OrderedSelection and stores the result in liveSets under a new number, by which setOf finds it
 * again for the other functions. Window, crossing and single picks compare boxes from viewBox with
 * points from planePoint, which is valid only because both are projected onto the same ViewPlane.
 * A stored set stays until acedSSFree is called for it.
 */
#include "host/ed/acedSSGet.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acutWcMatch.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acedGetVar.h"
#include "host/ed/acgsGetGsView.h"
#include "host/ed/acutPrintf.h"
#include "host/win/WideText.h"

namespace
{
// Goes into ss[1] of each set's name; setOf refuses a name without it before it looks at the
// number in ss[0].
constexpr std::int64_t kSelectionSetTag = 0x5353454c; // "SSEL"

// Set number to members. Elements of a std::map stay at their address while others are inserted or
// erased, and the pointer kept in g_lastSet relies on this.
std::map<std::int64_t, std::vector<AcDbObjectId>>& liveSets()
{
    static std::map<std::int64_t, std::vector<AcDbObjectId>> sets;
    return sets;
}

// Entities waiting to answer the next acedSSGet without a prompt; empty means that the user is
// asked.
std::vector<AcDbObjectId>& presetSelection()
{
    static std::vector<AcDbObjectId> preset;
    return preset;
}

// The last set looked up: a command walks one set member by member.
struct LastSet
{
    std::int64_t id = 0;
    std::vector<AcDbObjectId>* members = nullptr;
} g_lastSet;

// Null for a null name, a wrong tag or a set that was freed. A hit is remembered, so that reading
// a set of n members by index costs one map search instead of n. The pointer is valid until that
// set is erased.
std::vector<AcDbObjectId>* setOf(const ads_name ss)
{
    if (ss == nullptr || ss[1] != kSelectionSetTag)
        return nullptr;
    if (g_lastSet.members != nullptr && g_lastSet.id == ss[0])
        return g_lastSet.members;
    const auto found = liveSets().find(ss[0]);
    if (found == liveSets().end())
        return nullptr;
    g_lastSet = {ss[0], &found->second};
    return &found->second;
}

// The plane of the current view: the screen's right and up directions.
struct ViewPlane
{
    AcGeVector3d right = AcGeVector3d::kXAxis;
    AcGeVector3d up = AcGeVector3d::kYAxis;

    // Keeps the world X and Y axes when the viewport has no view, or when its sight or up vector
    // has no length. Otherwise right is sight x up: looking down with sight (0,0,-1) and up
    // (0,1,0) gives right (1,0,0), the same as the default.
    ViewPlane()
    {
        resbuf viewport{};
        AcGsView view;
        if (acedGetVar(L"cvport", &viewport) == RTNORM &&
            acgsGetViewParameters(viewport.resval.rint, &view))
        {
            const AcGeVector3d sight = view.target() - view.position();
            if (sight.length() > 0 && view.upVector().length() > 0)
            {
                up = view.upVector();
                right = sight.crossProduct(up).normal();
            }
        }
    }
};

struct Box2d
{
    double minX, minY, maxX, maxY;
};

// The box around an entity's extents as seen in the view, or nothing when the entity cannot be
// opened or has no extents. It encloses the projected extents rather than the shape itself, so it
// can be larger than what is drawn.
std::optional<Box2d> viewBox(AcDbObjectId id, const ViewPlane& plane)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return std::nullopt;
    AcDbExtents extents;
    const bool known = entity->getGeomExtents(extents) == Acad::eOk;
    // Closed before either return, so that no path leaves the entity open.
    entity->close();
    if (!known)
        return std::nullopt;
    const AcGePoint3d low = extents.minPoint();
    const AcGePoint3d high = extents.maxPoint();
    // Starts inside out, so that the first corner sets all four limits.
    Box2d box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    // All eight corners are needed because in a tilted view any of them can be the outermost. The
    // bits of the number choose high or low for x, y and z: corner 5 (binary 101) is high x, low
    // y, high z.
    for (int corner = 0; corner < 8; ++corner)
    {
        const AcGeVector3d point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                 (corner & 4) ? high.z : low.z);
        const double x = point.dotProduct(plane.right);
        const double y = point.dotProduct(plane.up);
        box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
               std::max(box.maxY, y)};
    }
    return box;
}

// "x,y" or "x,y,z" in world coordinates, taken to the view's plane.
std::optional<std::pair<double, double>> planePoint(const std::string& text, const ViewPlane& plane)
{
    double value[3] = {0, 0, 0};
    std::size_t at = 0;
    int count = 0;
    for (; count < 3 && at <= text.size(); ++count)
    {
        const std::size_t comma = text.find(',', at);
        const std::string part =
            text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        value[count] = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it cannot use, so an end before the end of the part
        // reveals trailing text such as "5x".
        if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(value[count]))
            return std::nullopt;
        if (comma == std::string::npos)
        {
            // The break skips the loop's own increment, so the last part is counted here.
            ++count;
            break;
        }
        at = comma + 1;
    }
    if (count < 2 || (count == 3 && at < text.size() && text.find(',', at) != std::string::npos))
        return std::nullopt;
    const AcGeVector3d point(value[0], value[1], value[2]);
    return std::make_pair(point.dotProduct(plane.right), point.dotProduct(plane.up));
}

std::string upper(std::string text)
{
    // toupper is undefined for negative values, which the bytes of non-ASCII UTF-8 text can be
    // where char is signed; hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Takes 1 to 16 hexadecimal digits, the width of a 64-bit handle. An entity of another space or
// inside a block definition is refused, since its owner is not the current space.
std::optional<AcDbObjectId> entityOfHandle(AcDbDatabase& database, const std::string& text)
{
    if (text.empty() || text.size() > 16 ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    AcDbObjectId id;
    if (database.getAcDbObjectId(id, false, AcDbHandle(utf8ToWide(text).c_str())) != Acad::eOk)
        return std::nullopt;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return std::nullopt;
    const bool inSpace = entity->ownerId() == database.currentSpaceId();
    entity->close();
    if (!inSpace)
        return std::nullopt;
    return id;
}

using Result = AcEdCommandLine::Result;

// The entities one answer of "Select objects: " names; nothing for an answer it does not take.
// `cancelled` is set when a follow-up prompt was cancelled.
std::optional<std::vector<AcDbObjectId>> answerEntities(AcDbDatabase& database,
                                                        const std::string& answer, bool& cancelled)
{
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    // Keywords are tested before handles, so "C" means crossing although it is also a hexadecimal
    // digit.
    const std::string keyword = upper(answer);
    // What the user can see or name by layer: a frozen layer's entities are left out (a handle
    // still names one).
    const std::vector<AcDbObjectId> all = selectableSpaceEntities(database);
    if (keyword == "ALL")
        return all;
    // In an empty space this is an empty list, not a refused answer: the caller reports 0 found
    // instead of an invalid selection.
    if (keyword == "L")
        return all.empty() ? std::vector<AcDbObjectId>{} : std::vector<AcDbObjectId>{all.back()};
    if (keyword == "LA")
    {
        std::string pattern;
        if (commandLine.ask("Layer name pattern: ", pattern) != Result::kAnswer)
        {
            cancelled = true;
            return std::nullopt;
        }
        std::vector<AcDbObjectId> onLayers;
        const std::wstring widePattern = utf8ToWide(pattern);
        for (const AcDbObjectId id : all)
        {
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (acutWcMatchEx(entity->layer(), widePattern.c_str(), true) == RTNORM)
                onLayers.push_back(id);
            entity->close();
        }
        return onLayers;
    }
    if (keyword == "W" || keyword == "C")
    {
        // Taken once, so both corners and every entity's box use the same projection.
        const ViewPlane plane;
        std::string first, second;
        std::optional<std::pair<double, double>> a, b;
        // A text that is no point, an empty one included, is asked for again; any result other
        // than an answer cancels the whole selection.
        while (!a)
        {
            if (commandLine.ask("Specify first corner: ", first) != Result::kAnswer)
                return cancelled = true, std::nullopt;
            if (!(a = planePoint(first, plane)))
                acutPrintf(L"\nPoint or option keyword required.");
        }
        while (!b)
        {
            if (commandLine.ask("Specify opposite corner: ", second) != Result::kAnswer)
                return cancelled = true, std::nullopt;
            if (!(b = planePoint(second, plane)))
                acutPrintf(L"\nPoint or option keyword required.");
        }
        // The corners may come in any order: 10,5 and then 2,8 give x 2 to 10 and y 5 to 8.
        const Box2d window{std::min(a->first, b->first), std::min(a->second, b->second),
                           std::max(a->first, b->first), std::max(a->second, b->second)};
        std::vector<AcDbObjectId> inside;
        for (const AcDbObjectId id : all)
        {
            const std::optional<Box2d> box = viewBox(id, plane);
            if (!box)
                continue;
            // W needs the whole box inside, C only an overlap, and shared edges count for both.
            // With a window of x 2 to 10 and y 5 to 8, a box of x 8 to 12 and y 6 to 7 is taken by
            // C but not by W, as 12 is beyond 10.
            const bool within = box->minX >= window.minX && box->maxX <= window.maxX &&
                                box->minY >= window.minY && box->maxY <= window.maxY;
            const bool touches = box->minX <= window.maxX && box->maxX >= window.minX &&
                                 box->minY <= window.maxY && box->maxY >= window.minY;
            if (keyword == "W" ? within : touches)
                inside.push_back(id);
        }
        return inside;
    }
    if (const std::optional<AcDbObjectId> id = entityOfHandle(database, answer))
        return std::vector<AcDbObjectId>{*id};
    return std::nullopt;
}

// The entities of a selection in the order they were added; adding, removing and asking are
// constant time, so that ALL on a drawing of a million entities is not a quadratic walk. A removed
// entity leaves a gap that members() closes; added again, it goes to the end.
class OrderedSelection
{
  public:
    // Goes through add, so repeated ids in the preset are kept once.
    explicit OrderedSelection(std::vector<AcDbObjectId> preset)
    {
        for (const AcDbObjectId id : preset)
            add(id);
    }

    bool empty() const { return m_positions.empty(); }

    // False when the entity is selected already.
    bool add(AcDbObjectId id)
    {
        // The position is the size before the push, which is the index the new entry gets. Both
        // vectors must grow together for it to fit m_present as well.
        if (!m_positions.try_emplace(id, m_order.size()).second)
            return false;
        m_order.push_back(id);
        m_present.push_back(true);
        return true;
    }

    // False when the entity was not selected.
    bool remove(AcDbObjectId id)
    {
        const auto at = m_positions.find(id);
        if (at == m_positions.end())
            return false;
        // The slot stays in m_order, so the other stored positions remain right. Adding A and B,
        // removing A and adding A again gives slots A, B, A with the first one absent, and
        // members() returns B, A.
        m_present[at->second] = false;
        m_positions.erase(at);
        return true;
    }

    std::vector<AcDbObjectId> members() const
    {
        std::vector<AcDbObjectId> kept;
        kept.reserve(m_positions.size());
        for (std::size_t at = 0; at < m_order.size(); ++at)
            if (m_present[at])
                kept.push_back(m_order[at]);
        return kept;
    }

  private:
    std::vector<AcDbObjectId> m_order;
    std::vector<bool> m_present;
    // Holds only the entities selected now, each with the index of its live slot in the two
    // vectors.
    std::unordered_map<AcDbObjectId, std::size_t> m_positions;
};

// `found` counts all entities the answer named, repeated ones included: three named with one
// already selected print "3 found, 1 duplicate".
void reportFound(std::size_t found, std::size_t duplicates, std::size_t removed)
{
    std::wstring line = std::to_wstring(found) + L" found";
    if (duplicates > 0)
        line += L", " + std::to_wstring(duplicates) + L" duplicate";
    if (removed > 0)
        line += L", " + std::to_wstring(removed) + L" removed";
    acutPrintf(L"\n%s", line.c_str());
}
} // namespace

// Only a null or empty mode is accepted. `ss` is written only on success; a cancelled prompt or an
// empty selection leaves it alone.
int acedSSGet(const wchar_t* mode, const void*, const void*, const resbuf*, ads_name ss)
{
    AcDbDatabase* database = acdbCurDwg();
    if (ss == nullptr || database == nullptr || (mode != nullptr && *mode != L'\0'))
        return RTERROR;
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    // The exchange empties the preset as it is taken, so it serves one call only. The checks above
    // come first, so a call they refuse does not use it up.
    OrderedSelection selection(std::exchange(presetSelection(), {}));
    const bool answeredByHost = !selection.empty();
    bool removing = false;
    // The condition does not change inside the loop: a preset skips the prompts altogether,
    // otherwise an empty answer or a cancel ends them.
    while (!answeredByHost)
    {
        std::string answer;
        const Result result =
            commandLine.ask(removing ? "Remove objects: " : "Select objects: ", answer);
        if (result != Result::kAnswer)
            return RTCAN;
        if (answer.empty())
            break;
        const std::string keyword = upper(answer);
        // R and A only switch what later answers do; the entities chosen so far stay.
        if (keyword == "R" || keyword == "A")
        {
            removing = keyword == "R";
            continue;
        }
        bool cancelled = false;
        const std::optional<std::vector<AcDbObjectId>> named =
            answerEntities(*database, answer, cancelled);
        // Tested before `named`, which is also without a value after a cancel and would otherwise
        // be reported as an invalid answer.
        if (cancelled)
            return RTCAN;
        if (!named)
        {
            acutPrintf(L"\n*Invalid selection*\nExpects a point or "
                       L"Window/Last/Crossing/ALL/LAyer/Add/Remove or a handle");
            continue;
        }
        std::size_t duplicates = 0, removed = 0;
        for (const AcDbObjectId id : *named)
        {
            if (removing)
                removed += selection.remove(id) ? 1 : 0;
            else if (!selection.add(id))
                ++duplicates;
        }
        reportFound(named->size(), duplicates, removed);
    }
    std::vector<AcDbObjectId> selected = selection.members();
    if (selected.empty())
        return RTERROR;
    // Numbers are not reused, so the name of a freed set cannot come to mean a newer one.
    static std::int64_t nextSet = 1;
    ss[0] = nextSet++;
    ss[1] = kSelectionSetTag;
    liveSets()[ss[0]] = std::move(selected);
    return RTNORM;
}

int acedSSLength(const ads_name ss, Adesk::Int32* length)
{
    const std::vector<AcDbObjectId>* set = setOf(ss);
    if (set == nullptr || length == nullptr)
        return RTERROR;
    *length = static_cast<Adesk::Int32>(set->size());
    return RTNORM;
}

// The index counts from 0. The name is fetched into a local first, so `entity` is unchanged when
// this fails.
int acedSSName(const ads_name ss, Adesk::Int32 index, ads_name entity)
{
    const std::vector<AcDbObjectId>* set = setOf(ss);
    if (set == nullptr || entity == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= set->size())
        return RTERROR;
    ads_name name;
    if (acdbGetAdsName(name, (*set)[static_cast<std::size_t>(index)]) != Acad::eOk)
        return RTERROR;
    entity[0] = name[0];
    entity[1] = name[1];
    return RTNORM;
}

int acedSSFree(const ads_name ss)
{
    if (setOf(ss) == nullptr)
        return RTERROR;
    // setOf has just remembered this set, so the cache must be cleared along with the erase;
    // otherwise the next lookup of the same name would return a pointer to freed memory.
    g_lastSet = {};
    liveSets().erase(ss[0]);
    return RTNORM;
}

// Counts the sets made by acedSSGet and not yet freed, whichever drawing they came from.
int acedSSLiveCount()
{
    return static_cast<int>(liveSets().size());
}

// One question, answered by a handle or a point. A cancel gives RTCAN; an empty answer gives
// RTERROR without a message.
int acedEntSel(const wchar_t* prompt, ads_name entity, ads_point point)
{
    AcDbDatabase* database = acdbCurDwg();
    if (entity == nullptr || database == nullptr)
        return RTERROR;
    const std::string shown = prompt ? wideToUtf8(prompt) : std::string("Select object: ");
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    const ViewPlane plane;
    {
        std::string answer;
        if (commandLine.ask(shown, answer) != Result::kAnswer)
            return RTCAN;
        if (answer.empty())
            return RTERROR;
        std::optional<AcDbObjectId> picked = entityOfHandle(*database, answer);
        // A point needs a comma and a handle cannot contain one, so no answer is both.
        if (const auto at = planePoint(answer, plane); !picked && at)
        {
            const std::vector<AcDbObjectId> all = selectableSpaceEntities(*database);
            // Walks from the end, so where boxes overlap the entity listed last wins. The test is
            // on the box: seen from above, a line from 0,0 to 10,10 is picked by 9,1 too.
            for (auto id = all.rbegin(); id != all.rend() && !picked; ++id)
                if (const std::optional<Box2d> box = viewBox(*id, plane))
                    if (at->first >= box->minX && at->first <= box->maxX &&
                        at->second >= box->minY && at->second <= box->maxY)
                        picked = *id;
        }
        // A missed pick ends the pick, said once: the command decides what follows (asking
        // again would take the next line of a script as the pick).
        if (!picked)
        {
            acutPrintf(L"\nNothing found");
            return RTERROR;
        }
        if (point != nullptr)
            point[0] = point[1] = point[2] = 0.0;
        ads_name name;
        if (acdbGetAdsName(name, *picked) != Acad::eOk)
            return RTERROR;
        entity[0] = name[0];
        entity[1] = name[1];
        return RTNORM;
    }
}

// Replaces a preset not yet used; an empty list makes the next acedSSGet ask the user again.
void acedSSPresetNext(std::vector<AcDbObjectId> ids)
{
    presetSelection() = std::move(ids);
}

#pragma once
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/db/resbuf.h"
#include "host/rx/Adesk.h"

// Selection sets and entity picks of the host's editor, answered on its command line.
//
// acedSSGet with no mode (null `mode`; points, filter and keywords are not taken) prompts
// "Select objects: " until an empty answer, each answer adding to the set (or removing, after
// "R"; "A" adds again):
//   ALL                 every entity of the current space
//   L                   the last entity of the current space
//   W x1,y1 x2,y2       the entities whose extents lie inside the window (in the current view's
//   C x1,y1 x2,y2       plane; C: the extents touch it)
//   LA PATTERN          the entities on layers matching the wildcard pattern (case ignored)
//   a hexadecimal handle  that entity of the current space (keywords win over handles that spell
//                       them)
// All but the handle leave out the entities on frozen layers (selectableSpaceEntities); those on
// layers that are off are taken. The current space follows the system variable "tilemode".
// After each answer "N found" is printed (with "N duplicate" or "N removed" where that applies).
// RTNORM with `ss` set when the set is not empty; RTERROR, nothing made, when it is empty or no
// drawing is open; RTCAN when cancelled (the input ended).
int acedSSGet(const wchar_t* mode, const void* points1, const void* points2, const resbuf* filter,
              ads_name ss);
// The number of entities of `ss`; RTERROR for a name that is no live set.
int acedSSLength(const ads_name ss, Adesk::Int32* length);
// The entity name of member `index`; RTERROR past the end or for no live set.
int acedSSName(const ads_name ss, Adesk::Int32 index, ads_name entity);
// Frees the set; RTERROR for a name that is no live set.
int acedSSFree(const ads_name ss);
// Host-internal: the number of live sets (to find sets never freed).
int acedSSLiveCount();
// Host-internal: the host answers the next acedSSGet itself with these objects, in this order,
// without a prompt (a program that selects for its user); an empty list answers nothing.
void acedSSPresetNext(std::vector<AcDbObjectId> ids);

// Picks one entity: `prompt` (null: "Select object: ") is answered with a handle or a point
// "x,y[,z]" (the last entity whose extents contain it in the view's plane, not on a frozen layer).
// A miss prints "Nothing found" and gives RTERROR, as an empty answer does; a cancel gives RTCAN.
// `point` is set to zeros.
int acedEntSel(const wchar_t* prompt, ads_name entity, ads_point point);

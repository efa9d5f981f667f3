/*
 * Combines the boxes stored with the entities into one for the whole scene and finds an entity by
 * its id, walking the list on each call.
 */
#include "gui/DrawingScene.h"

#include <algorithm>

std::array<float, 3> DrawingScene::boxMin() const
{
    if (entities.empty())
        return {-0.5f, -0.5f, -0.5f};
    // Starting from a real box, not from zero, keeps the origin out of the result.
    std::array<float, 3> corner = entities.front().boxMin;
    for (const Entity& entity : entities)
        for (int axis = 0; axis < 3; ++axis)
            corner[axis] = std::min(corner[axis], entity.boxMin[axis]);
    return corner;
}

std::array<float, 3> DrawingScene::boxMax() const
{
    if (entities.empty())
        return {0.5f, 0.5f, 0.5f};
    std::array<float, 3> corner = entities.front().boxMax;
    for (const Entity& entity : entities)
        for (int axis = 0; axis < 3; ++axis)
            corner[axis] = std::max(corner[axis], entity.boxMax[axis]);
    return corner;
}

int DrawingScene::indexOf(AcDbObjectId id) const
{
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (entities[i].id == id)
            return static_cast<int>(i);
    return -1;
}

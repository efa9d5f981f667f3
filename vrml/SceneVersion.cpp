/*
 * Both functions share one function-local pair of texts, made from the build's macros on first
 * use; the setter overwrites it in place, so a reference handed out earlier shows the new texts.
 */
#include "vrml/SceneVersion.h"

#include "base/LumoraVersion.h"

namespace
{
SceneVersion& current()
{
    static SceneVersion version{.productVersion = LUMORA_WIDE(LUMORA_PRODUCT_VERSION),
                                .fileVersion = LUMORA_WIDE(LUMORA_FILE_VERSION)};
    return version;
}
} // namespace

const SceneVersion& sceneVersion()
{
    return current();
}

void setSceneVersion(const SceneVersion& version)
{
    SceneVersion& target = current();
    if (!version.productVersion.empty())
        target.productVersion = version.productVersion;
    if (!version.fileVersion.empty())
        target.fileVersion = version.fileVersion;
}

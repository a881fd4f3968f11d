/*
 * Holds registered skins in a list built on its first use, and deletes and empties them on
 * request.
 */
#include "brgui/UISkin.h"

#include <vector>

namespace
{
std::vector<CUISkin*>& Skins()
{
    static std::vector<CUISkin*> skins;
    return skins;
}
} // namespace

void BrGuiAddSkin(CUISkin* skin)
{
    Skins().push_back(skin);
}

void BrGuiDeleteSkins()
{
    for (CUISkin* skin : Skins())
        delete skin;
    Skins().clear();
}

int BrGuiSkinCount()
{
    return static_cast<int>(Skins().size());
}

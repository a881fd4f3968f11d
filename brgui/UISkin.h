#pragma once

// A look the toolkit's controls can be drawn with. The toolkit owns every skin in its list and deletes
// them when the root panel goes; the editor itself registers none.
class CUISkin
{
public:
    virtual ~CUISkin() = default;
};

// Hands a skin to the toolkit's list.
void BrGuiAddSkin(CUISkin* skin);
// Deletes every skin of the list and empties it.
void BrGuiDeleteSkins();
// How many skins the list holds.
int BrGuiSkinCount();

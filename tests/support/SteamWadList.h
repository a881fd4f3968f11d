#pragma once

#include <string>

// A "wad" value as a Steam install of the game writes it: seven paths without their drive, 545
// characters, so a record's 255 bytes hold its first three paths whole and a piece of the fourth.
inline std::string SteamWadList()
{
    const std::string folder = "\\Program Files (x86)\\Steam\\steamapps\\common\\Half-Life\\";
    std::string list;
    for (const char* wad : {"valve\\halflife.wad", "valve\\liquids.wad", "valve\\xeno.wad",
                            "valve\\decals.wad", "cstrike\\cs_dust2.wad", "mess_desert\\desert_props.wad",
                            "mess_desert\\desert_props_extra_textures_2023.wad"})
        list += (list.empty() ? "" : ";") + folder + wad;
    return list;
}

// What a record keeps of it: its first three paths.
inline std::string SteamWadListWholeInARecord()
{
    const std::string list = SteamWadList();
    size_t end = 0;
    for (int i = 0; i < 3; ++i)
        end = list.find(';', end + 1);
    return list.substr(0, end);
}

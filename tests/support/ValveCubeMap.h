#pragma once

// A Valve 220 map holding one 128-unit cube of BRICK round the origin in worldspawn: the smallest map
// the importers, exporters and compilers take as a real level.
inline constexpr char VALVE_CUBE_MAP[] =
    "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n{\n"
    "( -64 64 64 ) ( 64 64 64 ) ( 64 -64 64 ) BRICK [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
    "( -64 -64 -64 ) ( 64 -64 -64 ) ( 64 64 -64 ) BRICK [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
    "( -64 64 64 ) ( -64 -64 64 ) ( -64 -64 -64 ) BRICK [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 64 64 -64 ) ( 64 -64 -64 ) ( 64 -64 64 ) BRICK [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 64 64 64 ) ( -64 64 64 ) ( -64 64 -64 ) BRICK [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 64 -64 -64 ) ( -64 -64 -64 ) ( -64 -64 64 ) BRICK [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "}\n}\n";

// The same cube in the Quake dialect: each face's texture followed by its offsets, rotation and scales.
inline constexpr char QUAKE_CUBE_MAP[] = "{\n\"classname\" \"worldspawn\"\n{\n"
                                         "( -64 64 64 ) ( 64 64 64 ) ( 64 -64 64 ) BRICK 0 0 0 1 1\n"
                                         "( -64 -64 -64 ) ( 64 -64 -64 ) ( 64 64 -64 ) BRICK 0 0 0 1 1\n"
                                         "( -64 64 64 ) ( -64 -64 64 ) ( -64 -64 -64 ) BRICK 0 0 0 1 1\n"
                                         "( 64 64 -64 ) ( 64 -64 -64 ) ( 64 -64 64 ) BRICK 0 0 0 1 1\n"
                                         "( 64 64 64 ) ( -64 64 64 ) ( -64 64 -64 ) BRICK 0 0 0 1 1\n"
                                         "( 64 -64 -64 ) ( -64 -64 -64 ) ( -64 -64 64 ) BRICK 0 0 0 1 1\n"
                                         "}\n}\n";

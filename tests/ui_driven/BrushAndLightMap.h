#pragma once

// A Valve 220 map of a brush from (32, 32, -32) to (96, 96, 32) and a light at (-64, -64, 0).
inline constexpr char BRUSH_AND_LIGHT_MAP[] =
    "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n{\n"
    "( 32 0 0 ) ( 32 64 0 ) ( 32 0 64 ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 96 0 0 ) ( 96 0 64 ) ( 96 64 0 ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 0 32 0 ) ( 0 32 64 ) ( 64 32 0 ) WALL [ 0 0 1 0 ] [ -1 0 0 0 ] 0 1 1\n"
    "( 0 96 0 ) ( 64 96 0 ) ( 0 96 64 ) WALL [ 0 0 1 0 ] [ -1 0 0 0 ] 0 1 1\n"
    "( 0 0 -32 ) ( 64 0 -32 ) ( 0 64 -32 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
    "( 0 0 32 ) ( 0 64 32 ) ( 64 0 32 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
    "}\n}\n"
    "{\n\"classname\" \"light\"\n\"origin\" \"-64 -64 0\"\n}\n";

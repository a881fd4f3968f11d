#pragma once

// Corner c of a cube is (c & 1, c >> 1 & 1, c >> 2 & 1); each side's corners run clockwise seen from
// outside.
constexpr int CUBE_SIDES[6][4] = {{6, 7, 5, 4}, {0, 1, 3, 2}, {5, 7, 3, 1},
                                  {0, 2, 6, 4}, {3, 7, 6, 2}, {0, 4, 5, 1}};

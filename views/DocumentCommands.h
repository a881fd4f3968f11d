#pragma once

// The command ids of the document window's hotkey set "DocCommands.Main".
enum QTE_DocumentCommand
{
    CMD_GO_3D_NAV = 0,
    CAM_FORWARD = 1000,
    CAM_LEFT = 1001,
    CAM_BACKWARD = 1002,
    CAM_RIGHT = 1003,
    CAM_UP = 1004,
    CMD_CYCLE_PROJECTION = 1005,
    CMD_CYCLE_RENDER_TYPE = 1006,
    CMD_TOGGLE_CONSOLE = 1007,
    CMD_TURN_TO_ENTITY = 1008,
    CMD_DELETE_OBJECT = 1009,
    CMD_MAXIMIZE_VIEWPORT = 1010,
    CAM_ROT_LEFT = 1011,
    CAM_ROT_RIGHT = 1012,
    CAM_ROT_UP = 1013,
    CAM_ROT_DOWN = 1014,
    CMD_GO_GAME = 1015
};

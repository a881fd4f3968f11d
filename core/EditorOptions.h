#pragma once

#include <array>
#include <cstdint>

// A colour as three bytes: red, green, blue.
using QTE_Color3 = std::array<uint8_t, 3>;
static_assert(sizeof(QTE_Color3) == 3);

struct QTE_GridOptions
{
    bool m_bShowOnBrushes;
    bool m_bShowIn3D;
    bool m_bShowIn2D;
    bool m_bSmoothGrid;
    int m_iGridSmoothMode;
    bool m_bHideSmallGrid;
    QTE_Color3 m_cAxisColor;
    QTE_Color3 m_cMainColor;
    QTE_Color3 m_c1024thColor;
    QTE_Color3 m_c64thColor;
    bool m_bCustomHighlight;
    int m_iCustomHLStep;
    QTE_Color3 m_cCustomColor;
    QTE_Color3 m_cViewportBackground3D;
    QTE_Color3 m_cViewportBackground2D;
};

// The user's settings, kept in editor.cfg in the program folder. Every part of the program reads the
// fields directly; the settings window and the loader write them on the GUI thread.
struct QTE_EditorOptions
{
    bool m_bAutoSelect;
    bool m_bSelectByHandle;
    bool m_bTextureLock;
    bool m_bIgnoreGroups;
    bool m_bAutoBrushes;
    QTE_GridOptions GridOptions;
    int m_iCullTreeMeshBufferLength;
    int m_iMinCullTreeNodeSize;
    int m_iRenderMethod;
    QTE_Color3 m_cPointEntToolLines;
    bool m_bContrastBrushColors;
    float m_flZMax;
    float m_flFov;
    bool m_bUseArrays;
    bool m_bShowStartupScreen;
    bool m_bRemindAboutEmptyMap;
    float m_flMouseSensivity;
    bool g_bShowSelectionMask; // not kept in the file: shown after every start
    bool m_bUseAutoUICompact;
    bool m_bPromptAutoUICompact;
    char m_szLayoutName[256];
    QTE_Color3 m_cDebugConsoleBG;
    QTE_Color3 m_cDebugConsoleFG;
    bool m_bTextureFiltering;
    bool m_bUseNegativeAsSelectionMask;
    bool m_bRedraw3DContinuously; // not kept in the file; always false
    bool m_bCheckForUpdates;
    char m_szUpdatesURL[256];
    bool m_bUseProxy;
    char m_szProxyAdress[256];
    char m_szDefaultRenderPlugin[256];
    char m_szDefaultTexturesPlugin[256];
    char m_szDefaultExportPlugin[256];
    char m_szDefaultGameSim[256];
    // m_nBrushColors colours on the heap, owned by the record; replaced through QTE_SetWireframeColors.
    QTE_Color3* m_pWireframeColors;
    int m_nBrushColors;
    bool m_bShowWMVerts;
    bool m_bShowWMCenters;
    int m_iDefTerrainBrushResoulution;
};

extern QTE_EditorOptions EditorOptions;

// The update address earlier builds wrote when the user had not chosen one: a reserved name that no
// server answers under, so that every start's check failed. Read as no address.
constexpr const char* QTE_UNSERVED_UPDATES_URL = "https://updates.example.org/qte/update.gpup";
// The cull tree's minimum node size, and what the tree uses where the option is not positive.
constexpr int QTE_DEFAULT_MIN_CULL_TREE_NODE_SIZE = 1024;
// The wireframe colours of a new options file, in order.
constexpr int QTE_DEFAULT_WIREFRAME_COLOR_COUNT = 11;
constexpr QTE_Color3 QTE_DEFAULT_WIREFRAME_COLORS[QTE_DEFAULT_WIREFRAME_COLOR_COUNT] = {
    {255, 0, 0},    {0, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},  {255, 255, 0},
    {216, 222, 26}, {94, 15, 139}, {141, 205, 193}, {211, 227, 151}, {235, 110, 68},
};
// The wireframe colour count accepted from editor.cfg; anything outside falls back to the default.
constexpr int QTE_MAX_WIREFRAME_COLORS = 1024;

// Every default into EditorOptions, the eleven wireframe colours included.
void QTE_SetDefaultOptions();
// Defaults, then editor.cfg from the program folder when it exists (then validated). Once at start-up,
// after the file system.
void QTE_LoadOptions();
// Repairs the grid smoothing mode and the mouse sensitivity, and shows the selection mask.
void QTE_ValidateOptions();
// Writes editor.cfg whole (through editor.cfg.tmp, so a failed save keeps the old file); with
// withHotkeys the hotkey tree follows the options. False, with a message, when nothing was written.
bool QTE_SaveOptions(bool withHotkeys);

// Replaces the wireframe colour block with a copy of count colours (the old block is freed).
void QTE_SetWireframeColors(const QTE_Color3* colors, int count);

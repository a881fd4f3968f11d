/*
 * Rebuilds the tool registry: it is cleared, then each tool is made anew and registered in the
 * order below.
 */
#include "tools/Tools.h"

#include "tools/CameraTools.h"
#include "tools/ToolBrushObject.h"
#include "tools/ToolClipper.h"
#include "tools/ToolPointEntity.h"
#include "tools/ToolSelect.h"
#include "tools/ToolTerrain.h"
#include "tools/VertexTool.h"

void QTE_InitTools()
{
    QTE_ClearToolRegistry();
    QTE_RegisterTool(new QTE_ToolBrushObject);
    QTE_RegisterTool(new QTE_CameraTool);
    QTE_RegisterTool(new QTE_MagnifyTool);
    QTE_RegisterTool(new QTE_ToolSelect);
    QTE_RegisterTool(new QTE_ToolClipper);
    QTE_RegisterTool(new QTE_VertexTool);
    QTE_RegisterTool(new QTE_ToolTerrain);
    QTE_RegisterTool(new QTE_ToolPointEntity);
}

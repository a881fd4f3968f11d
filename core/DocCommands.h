#pragma once

// The default command sets of the document window, the select, point-entity and brush tools and the
// texture history, registered under "DocCommands" of the hotkey tree:
// "DocCommands.Main", "DocCommands.Tools" (a group of the three tool sets), "DocCommands.Tools.Select",
// "DocCommands.Tools.PointEntity", "DocCommands.Tools.BrushObject", "DocCommands.TextureHistory".
void RegisterDefaultCommands();

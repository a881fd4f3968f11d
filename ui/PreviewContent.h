#pragma once

#include <cstdint>
#include <vector>

class QTE_Document;

// What the main window's texture preview and texture history show of the document: the current texture
// and each texture of the history with its image, and where the cursor lies over the history panel. Two
// equal contents draw the same frames, so the previews' heartbeat draws only when the content changed.
struct QTE_PreviewContent
{
    std::vector<uintptr_t> items;
    // A texture shown has no image yet: its place shows the loading animation, which moves every frame.
    bool animated = false;

    bool operator==(const QTE_PreviewContent&) const = default;
};

// The document may be null (no map open). The cursor is in the history panel's client pixels.
QTE_PreviewContent QTE_ReadPreviewContent(const QTE_Document* document, int historyWidth, int historyHeight,
                                          int cursorX, int cursorY);

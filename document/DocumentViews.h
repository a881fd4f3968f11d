#pragma once

#include <cstdint>

struct ExchangeViewCamera;

// What the map information record reads and restores of one viewport of the document window. The
// viewport implements it, so the document needs nothing from the views layer.
class QTE_RecordedView
{
public:
    // The camera's position and angles, the view mode and the render type.
    virtual void StoreView(ExchangeViewCamera& camera, int32_t& viewMode, int32_t& renderType) const = 0;
    // Sets the camera's position and angles, the view mode and the render type, then the caption.
    virtual void RestoreView(const ExchangeViewCamera& camera, int32_t viewMode, int32_t renderType) = 0;

protected:
    ~QTE_RecordedView() = default;
};

// The document window's four viewports, as the document reaches them. The window implements it.
class QTE_DocumentViews
{
public:
    static constexpr int VIEWPORT_COUNT = 4;

    // Viewport 0 to 3; null when the window has none there.
    virtual QTE_RecordedView* GetRecordedView(int index) = 0;

protected:
    ~QTE_DocumentViews() = default;
};

#pragma once

#include <cstdint>

class CUIFont;
struct PictavoImage;
struct spz_sprite_s;

// The about window's animated credits: two layers of scenery scrolling at their own speeds, a walking
// figure and the credit texts sliding across. Loading and freeing need the panel's GL context current.
class QTE_CreditsScene
{
public:
    QTE_CreditsScene() = default;
    ~QTE_CreditsScene();
    QTE_CreditsScene(const QTE_CreditsScene&) = delete;
    QTE_CreditsScene& operator=(const QTE_CreditsScene&) = delete;

    // The two pictures and the walking sprite from the credits archive, under the GL lock (the
    // background texture loader may be uploading meanwhile).
    void Load();
    // One frame in pixel space (origin top-left, y down) of a view of width x height; advances the
    // scenery, the figure and the process-wide text animation by one step. The texts are printed with
    // the font, when there is one.
    void DrawFrame(int32_t width, int32_t height, CUIFont* font);

    const spz_sprite_s* Walker() const { return m_pWalker; }

private:
    PictavoImage* m_pBackground = nullptr;
    PictavoImage* m_pForeground = nullptr;
    spz_sprite_s* m_pWalker = nullptr;
    float backU = 0.0f;
    float foreU = 0.0f;
    float walkerFrame = 0.0f;
};

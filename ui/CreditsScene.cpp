/*
 * Draws the about window's credits with fixed-function OpenGL. Load fetches two scenery pictures
 * and a walking sprite, and the destructor frees them. Each DrawFrame call scrolls both layers,
 * draws the sprite's next frame and prints the current credit entry. Text timing lives in the
 * shared g_CreditsState, which advances one step per frame drawn.
 */
#include "ui/CreditsScene.h"

#include "brgui/UIFont.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "engine/SpriteLoader.h"
#include "ui/CreditsState.h"

#include <GL/gl.h>

namespace
{
constexpr float BACKGROUND_STEP = 0.000055f;
constexpr float FOREGROUND_STEP = 0.0015f;
constexpr int32_t FOREGROUND_TOP = 320;
constexpr int32_t WALKER_X = 40;
constexpr int32_t WALKER_Y = 310;
constexpr int32_t WALKER_SIZE = 64;

// A textured quad from (x0, y0) to (x1, y1), u across and v from 1 at the top to 0 at the bottom.
void TexturedQuad(float x0, float y0, float x1, float y1, float u0, float u1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(u0, 1.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, 1.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, 0.0f);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, 0.0f);
    glVertex2f(x0, y1);
    glEnd();
}

GLuint TextureOf(const PictavoImage* image)
{
    // A missing picture binds texture 0 instead of failing.
    return image ? image->texture : 0;
}
} // namespace

QTE_CreditsScene::~QTE_CreditsScene()
{
    // The frames' images belong to the sprite loader's list; only the record goes.
    R_FreeSprite(m_pWalker);
    for (PictavoImage* image : {m_pBackground, m_pForeground})
    {
        if (image)
            QTE_FreeImage(image);
    }
}

void QTE_CreditsScene::Load()
{
    GLContextLock();
    m_pBackground = QTE_LoadImage("credits/background.png", nullptr, 0);
    m_pForeground = QTE_LoadImage("credits/foreground.png", nullptr, 0);
    m_pWalker = R_LoadSprite("credits/walker.spz");
    GLContextUnlock();
}

void QTE_CreditsScene::DrawFrame(int32_t width, int32_t height, CUIFont* font)
{
    const float w = float(width), h = float(height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TextureOf(m_pBackground));
    glDisable(GL_BLEND);
    // The background shows half the texture's width and shifts by 0.000055 of it per frame, a full
    // width in about 18,200 frames.
    backU += BACKGROUND_STEP;
    TexturedQuad(0.0f, 0.0f, w, h, backU, backU + 0.5f);

    glBindTexture(GL_TEXTURE_2D, TextureOf(m_pForeground));
    glEnable(GL_BLEND);
    // The source colour is added unscaled, so the layer blends as premultiplied alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    foreU += FOREGROUND_STEP;
    // The foreground runs from y 320 to the bottom, spans 1.25 texture widths and moves about 27
    // times faster than the background.
    TexturedQuad(0.0f, float(FOREGROUND_TOP), w, h, foreU, foreU + 1.25f);

    // A sprite that is missing or has no frame to show leaves the figure out.
    if (m_pWalker && m_pWalker->frameCount > 0)
    {
        const int32_t frame = QTE_AdvanceWalkerFrame(walkerFrame, m_pWalker->frameCount);
        glEnable(GL_ALPHA_TEST);
        // Texels with alpha 0.5 or below are discarded, cutting the figure out from its
        // surroundings.
        glAlphaFunc(GL_GREATER, 0.5f);
        glBindTexture(GL_TEXTURE_2D, m_pWalker->textures[frame]);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        TexturedQuad(float(WALKER_X), float(WALKER_Y), float(WALKER_X + WALKER_SIZE),
                     float(WALKER_Y + WALKER_SIZE), 0.0f, 1.0f);
        glDisable(GL_ALPHA_TEST);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    QTE_AdvanceCredits(g_CreditsState);
    if (font)
    {
        const QTE_CreditsEntry& entry = CREDITS_ENTRIES[g_CreditsState.line];
        font->Printf(g_CreditsState.x, 20, "%s", entry.heading);
        font->Printf(g_CreditsState.x, 40, "%s", entry.content);
    }
}

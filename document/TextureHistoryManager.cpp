#include "document/TextureHistoryManager.h"

#include <algorithm>
#include <utility>

void QTE_TextureHistoryManager::Add(QTE_DocTexture* texture)
{
    auto it = std::find(m_Textures.begin(), m_Textures.end(), texture);
    if (it == m_Textures.end())
        m_Textures.insert(m_Textures.begin(), texture);
    else
        std::swap(*it, m_Textures.front());
}

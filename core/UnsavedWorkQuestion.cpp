#include "core/UnsavedWorkQuestion.h"

namespace
{
// Asked on the GUI thread only.
int g_asking = 0;
} // namespace

QTE_UnsavedWorkQuestion::QTE_UnsavedWorkQuestion()
{
    ++g_asking;
}

QTE_UnsavedWorkQuestion::~QTE_UnsavedWorkQuestion()
{
    --g_asking;
}

bool QTE_UnsavedWorkQuestion::Asking()
{
    return g_asking > 0;
}

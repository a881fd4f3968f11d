/*
 * Swaps in a temporary program folder and restores the saved one on destruction.
 */
#include "tests/support/AppDirectoryScope.h"

#include "core/AppFiles.h"

AppDirectoryScope::AppDirectoryScope() : m_previous(QTE_GetAppDirectory())
{
    QTE_SetAppDirectory(m_dir.path());
}

AppDirectoryScope::~AppDirectoryScope()
{
    QTE_SetAppDirectory(m_previous);
}

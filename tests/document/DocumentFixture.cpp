/*
 * Builds a document in a recording window over a game configuration with an 8192-unit grid. The
 * configuration's one FGD file lives in a temporary directory, and storage calls go to
 * ScriptedStorage. The document exists only after MakeMap, so AddBrush and Select must come after
 * it.
 */
#include "tests/document/DocumentFixture.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/GameClassesLoader.h"
#include "document/SelectionList.h"

DocumentFixture::DocumentFixture()
{
    QTE_SetDefaultOptions();
    QTE_SetDocumentServices(&storage);
    config.m_iGridSize = 8192;
    fgdPath = dir.file("game.fgd");
    // This points into fgdPath's buffer, so fgdPath must not change afterwards.
    fgdFiles[0] = fgdPath.data();
}

DocumentFixture::~DocumentFixture()
{
    // The document is destroyed while the services and FGD loaders it was made with are still
    // registered.
    document.reset();
    QTE_SetDocumentServices(nullptr);
    QTE_FreeGameClassesLoaders();
}

void DocumentFixture::MakeMap(const std::string& fgdText)
{
    dir.write("game.fgd", fgdText);
    config.m_iFGDCount = 1;
    config.m_pszFGDFiles = fgdFiles;
    document = std::make_unique<QTE_Document>();
    document->m_pWindow = &window;
    document->m_pGameConfig = &config;
    document->NewMap();
}

PlainBrush* DocumentFixture::AddBrush(const Vector& mins, const Vector& maxs)
{
    auto* brush = new PlainBrush(mins, maxs);
    document->AddObject(brush);
    return brush;
}

void DocumentFixture::Select(QTE_SelectableObject* object)
{
    // The gizmo is fitted only after the object is listed and flagged, so the fit includes it.
    QTE_AddUniqueSelectable(document->m_Selection, object);
    object->m_bSelected = true;
    document->m_pBoxGizmo->FitToSelection();
    document->m_pBoxGizmo->Show();
}

#include "views/DocumentCloseQuery.h"

#include "core/PromptService.h"
#include "core/UnsavedWorkQuestion.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"

#include <filesystem>

bool QTE_DocumentHasContent(const QTE_Document& document)
{
    if (document.m_TerrainBrushes.count > 0)
        return true;
    for (QTE_Entity* entity : document.m_Entities)
    {
        if (entity != document.m_pWorldspawn)
            return true;
    }
    for (QTE_SelectableObject* object : document.m_Objects)
    {
        if (object->Classify() == SO_BRUSH)
            return true;
    }
    return false;
}

namespace
{
bool SaveNewMap(QTE_Document& document, std::string& fileText, QTE_CloseQueryHost& host)
{
    std::string path;
    if (!host.RunSaveDialog(path))
        return false;
    if (std::filesystem::path(path).extension().empty())
        path += ".tqm";
    if (path.size() >= sizeof(document.m_szPath))
    {
        QTE_GetPromptService().ShowMessage("Слишком длинный путь к файлу, карта не сохранена", "Ошибка",
                                           QTE_PromptService::ICON_ERROR);
        return false;
    }
    if (!document.SaveToFile(path.c_str(), nullptr))
        return false;
    fileText = std::filesystem::path(path).filename().string();
    host.SetCaption(fileText.c_str());
    QTE_BoundedCopy(document.m_szPath, sizeof(document.m_szPath), path.c_str());
    return true;
}
} // namespace

bool QTE_DocumentCloseQuery(QTE_Document& document, std::string& fileText, QTE_CloseQueryHost& host)
{
    // A map with a file asks whatever it holds now: emptying it is a change its file does not have.
    const bool isNew = document.m_iModified == DOC_NEW;
    if (document.m_iModified == DOC_UNMODIFIED || (isNew && !QTE_DocumentHasContent(document)))
        return true;
    const QTE_UnsavedWorkQuestion asking;
    const std::string question =
        isNew ? std::string("Сохранить карту?") : "Сохранить изменения в Файле \"" + fileText + "\" ?";
    switch (QTE_GetPromptService().AskYesNoCancel(question.c_str(), "Вопрос"))
    {
    case QTE_PromptService::ANSWER_CANCEL:
        return false;
    case QTE_PromptService::ANSWER_NO:
        return true;
    case QTE_PromptService::ANSWER_YES:
        break;
    }
    // An imported map's file stays as it was: it is saved as a new map is.
    if (isNew || document.m_bForeignFile)
        return SaveNewMap(document, fileText, host);
    return document.SaveToFile(document.m_szPath, nullptr);
}

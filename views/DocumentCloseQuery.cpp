#include "views/DocumentCloseQuery.h"

#include "core/PromptService.h"
#include "core/UnsavedWorkQuestion.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"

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

bool QTE_DocumentCloseQuery(QTE_Document& document, std::string& fileText, QTE_CloseQueryHost& host)
{
    // A map with a file asks whatever it holds now: emptying it is a change its file does not have.
    const bool isNew = document.m_iModified == DOC_NEW;
    if (document.m_iModified == DOC_UNMODIFIED || (isNew && !QTE_DocumentHasContent(document)))
        return true;
    const QTE_UnsavedWorkQuestion asking;
    const std::string question = isNew ? "Сохранить карту \"" + host.NewMapName() + "\"?"
                                       : "Сохранить изменения в Файле \"" + fileText + "\" ?";
    host.ShowInFront();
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
    return host.SaveMap(isNew || document.m_bForeignFile);
}

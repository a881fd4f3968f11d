/*
 * Answers plug-in list requests with the editor's forms: folder lists go to the directory form,
 * file lists to the files form, and categorized requests to the categorized form. When the needed
 * form does not exist, the request falls back to the base class.
 */
#include "ui/QtPluginListDialogs.h"

#include "ui/QteFileSelectFormCategorized.h"
#include "ui/QteSelectDirectoryForm.h"
#include "ui/QteSelectFilesForm.h"
#include "ui/ShownFrom.h"

#include <QApplication>

std::vector<std::string> QTE_QtPluginListDialogs::SelectList(bool folders, const char* caption,
                                                             const char* prompt, const char* filter,
                                                             const std::vector<std::string>& names)
{
    if (folders && qteSelectDirectoryForm)
    {
        // The QTE_ShownFrom object, made from the form and the active modal widget, lives through
        // the whole block. The items are loaded before Execute and read back after it, so the
        // returned list is what the form holds when it closes.
        const QTE_ShownFrom shown(qteSelectDirectoryForm, QApplication::activeModalWidget());
        qteSelectDirectoryForm->SetItems(names);
        qteSelectDirectoryForm->Execute(caption, prompt);
        return qteSelectDirectoryForm->GetItems();
    }
    if (!folders && qteSelectFilesForm)
    {
        const QTE_ShownFrom shown(qteSelectFilesForm, QApplication::activeModalWidget());
        qteSelectFilesForm->SetItems(names);
        qteSelectFilesForm->Execute(caption, prompt, filter);
        return qteSelectFilesForm->GetItems();
    }
    return QTE_PluginListDialogs::SelectList(folders, caption, prompt, filter, names);
}

int QTE_QtPluginListDialogs::SelectCategorized(qte_select_categorized_request_s* request)
{
    if (qteFileSelectFormCategorized)
    {
        const QTE_ShownFrom shown(qteFileSelectFormCategorized, QApplication::activeModalWidget());
        return qteFileSelectFormCategorized->Execute(request);
    }
    return QTE_PluginListDialogs::SelectCategorized(request);
}

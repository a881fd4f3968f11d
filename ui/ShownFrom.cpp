/*
 * Reparents a form for the object's lifetime, keeping its window flags, and hands it back to its
 * former parent on destruction.
 */
#include "ui/ShownFrom.h"

#include <QWidget>

QTE_ShownFrom::QTE_ShownFrom(QWidget* form, QWidget* owner)
    : m_pForm(form), m_pOwner(form->parentWidget()), m_bLent(owner && owner != m_pOwner && owner != form)
{
    if (m_bLent)
        m_pForm->setParent(owner, m_pForm->windowFlags());
}

QTE_ShownFrom::~QTE_ShownFrom()
{
    if (m_bLent)
        m_pForm->setParent(m_pOwner, m_pForm->windowFlags());
}

#include "document/SelectableObject.h"

QTE_SelectableObject::QTE_SelectableObject() : m_Bounds{0, Vector(), Vector()} {}

QTE_SelectableObject::~QTE_SelectableObject() = default;

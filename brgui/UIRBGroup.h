#pragma once

#include "core/common/MiniVector.h"

class CUIRadioButton;

// A group of radio buttons: it lists them but does not own them, so destroying the group frees only
// its list.
class CUIRBGroup
{
public:
    MiniVector<CUIRadioButton*> m_Buttons;

    void Add(CUIRadioButton* button) { m_Buttons.push_back(button); }
};

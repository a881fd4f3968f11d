#include "ui/UpdateCheck.h"

void QTE_StartUpdateCheck() {}

#pragma once

// Qt's own texts (standard buttons, file and message dialogs) in Russian, as the rest of the editor
// speaks, whatever the user's locale: Qt's Russian catalogue from its translations folder is installed
// into the application once. False, logged, when the catalogue is not there; Qt then keeps English.
bool QTE_InstallQtTranslation();

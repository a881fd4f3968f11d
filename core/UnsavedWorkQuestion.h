#pragma once

// Held while the editor asks whether to save unsaved work (a map, a script) and saves it when told to:
// that question and the dialogs of its save are the user's alone, so a signal that ends the editor waits
// for the answer rather than closing them as cancelled.
class QTE_UnsavedWorkQuestion
{
public:
    QTE_UnsavedWorkQuestion();
    ~QTE_UnsavedWorkQuestion();
    QTE_UnsavedWorkQuestion(const QTE_UnsavedWorkQuestion&) = delete;
    QTE_UnsavedWorkQuestion& operator=(const QTE_UnsavedWorkQuestion&) = delete;

    // Such a question is being asked, on the GUI thread.
    static bool Asking();
};

/*
 * Holds the process-wide credits text state and the twelve entries, and steps both the text and
 * the walker animation one frame at a time.
 */
#include "ui/CreditsState.h"

QTE_CreditsState g_CreditsState;

const QTE_CreditsEntry CREDITS_ENTRIES[CREDITS_ENTRY_COUNT] = {
    {"Quillon Tovrin Editor", "Редактор уровней для игр на движке GoldSource"},
    {"Программирование", "Команда разработчиков редактора"},
    {"Графика", "Художники проекта"},
    {"Музыка", "Композитор проекта"},
    {"Инструменты", "C++20, Qt 6, OpenGL, Lua 5.1"},
    {"Звук", "SDL2 и SDL2_mixer"},
    {"Интерфейс", "BrGUI, собственный набор элементов на OpenGL"},
    {"Тестирование", "Все, кто присылал отчеты об ошибках"},
    {"Документация", "Авторы справки и примеров"},
    {"Сообщество", "Форумы картостроителей Half-Life"},
    {"Вдохновение", "Редакторы уровней прошлых лет"},
    {"Спасибо", "Всем, кто строит уровни!"},
};

void QTE_ResetCreditsState(QTE_CreditsState& state)
{
    state.holdLimit = 40.0f;
    state.holdCounter = 0.0f;
    state.x = 1000;
    state.phase = 1;
}

void QTE_AdvanceCredits(QTE_CreditsState& state)
{
    switch (state.phase)
    {
    case 1:
        // Starting at x 1000 and moving 5 pixels a frame, the text reaches 20 after 196 frames.
        state.x -= 5;
        if (state.x <= 20)
        {
            state.x = 20;
            state.phase = 2;
        }
        break;
    case 2:
        state.holdCounter += 0.3f;
        if (state.holdCounter > state.holdLimit)
        {
            // The counter is never zeroed; setting the limit 40 above it gives every later hold
            // the same length, about 134 frames at 0.3 each.
            state.holdLimit = state.holdCounter + 40.0f;
            state.phase = 3;
        }
        break;
    case 3:
        state.x -= 10;
        // Sliding out from 20 at 10 pixels a frame passes -500 after 53 frames, at -510.
        if (state.x < -500)
        {
            state.phase = 1;
            state.x = 1000;
            state.line = (state.line + 1) % CREDITS_ENTRY_COUNT;
        }
        break;
    default:
        break;
    }
}

int32_t QTE_AdvanceWalkerFrame(float& frame, int32_t frameCount)
{
    frame += 0.2f;
    // With a count of 0, the frame value resets on every call and frame 0 is always returned.
    if (frame > float(frameCount))
        frame = 0.0f;
    const int32_t index = int32_t(frame);
    // The frame equal to the count is drawn as the first.
    return index < frameCount ? index : 0;
}

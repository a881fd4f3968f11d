#pragma once

class EditorDriver;

// Инструменты > "Приостановить потоки" as a user reaches it, the pointer and its button going through the X
// server. The start-up screen's new map; Инструменты opened with a click; the pointer rested on
// "Приостановить потоки" until its submenu shows, then both menus closed with Escape, and W held over the
// 3D view; the submenu's "Отрисовщик" clicked; then its "Все потоки" and W held; then "Возобновить потоки"
// clicked and W held again. Notes "paused <threads>" (texture loader, document loader, renderer, or none)
// after the submenu opened and after each click, "map flies" or "map stands" after each W, and "render
// thread asleep yes|no" after the W held while all are paused.
void PauseThreadsThroughTheMenuByPointer(EditorDriver& driver);

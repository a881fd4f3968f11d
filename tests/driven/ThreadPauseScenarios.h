#pragma once

class EditorDriver;

// Инструменты > "Приостановить потоки" as a user reaches it, the pointer and its button going through the X
// server. The start-up screen's new map; Инструменты opened with a click; the pointer rested on
// "Приостановить потоки" until its submenu shows, then both menus closed with Escape, and W held over the
// 3D view; the submenu's "Отрисовщик" clicked; then its "Все потоки"; then "Возобновить потоки" clicked and
// W held again. Notes "paused <threads>" (texture loader, document loader, renderer, or none) after the
// submenu opened, after each click, "render thread asleep yes|no" while all are paused, and "map flies" or
// "map stands" after each W.
void PauseThreadsThroughTheMenuByPointer(EditorDriver& driver);

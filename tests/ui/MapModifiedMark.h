#pragma once

#include <string>
#include <vector>

struct ScriptedQuestions;
class TQteDocumentWindow;
class TQteMainWindow;

// A map's modified state as the user meets it: the caption its window shows at its next tick and the
// question Файл > Закрыть asks.

// Файл > Сохранить как... under that path (the map becomes unmodified).
void SaveMapAs(TQteMainWindow& window, ScriptedQuestions& prompts, const std::string& path);
// The caption as the window's caption tick sets it.
std::string ShownCaption(TQteDocumentWindow& map);
// Файл > Закрыть on the active map with every question answered "Отмена": the questions asked; the map
// stays open.
std::vector<std::string> CloseQuestions(TQteMainWindow& window, ScriptedQuestions& prompts);
// The question closing a saved and changed map of that file name asks.
std::string SaveChangesQuestion(const std::string& fileName);

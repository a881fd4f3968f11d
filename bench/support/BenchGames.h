#pragma once

// Frees the game configurations, the games and their entity classes a benchmark made: the program keeps
// them to its end.
void FreeBenchGames();

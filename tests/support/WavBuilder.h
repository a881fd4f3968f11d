#pragma once

#include <string>

// A mono 16-bit PCM WAV file of a sine tone, at 44100 Hz.
std::string ToneWav(double seconds, double frequency = 440.0, double amplitude = 0.5);

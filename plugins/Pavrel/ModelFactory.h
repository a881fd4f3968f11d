#pragma once

class RE_Model;

// A new model of the class the name's extension names, compared regardless of letter case: png, jpg
// and tga picture sprites, spr sprites, bsp maps and mdl studio models. Null for an empty name or
// another extension.
RE_Model* RE_CreateModel(const char* path, const char* name);

#pragma once

#include <cstdint>

class MapImportCuts;
class Tokenizer;
struct ExchangeFace;
struct ExchangeKeyValue;
struct MapImportArrays;
struct Vector;

// The entity and brush walk shared by the .map dialects: entities of key/value pairs and brushes,
// brushes of faces. Tokens come from a tokenizer with operator splitting off; punctuation is told by an
// unquoted token's first character, so a quoted key such as "{iid()}x" is text. A dialect reads its
// faces and decides on errors, pairs and progress.
//
// A key or value longer than its record's field is cut to it and noted in the cuts; a cut "wad" list
// keeps its whole paths only.
//
// A read that fails (end of file inside an entity, syntax error, a dialect's refusal) stops the walk and
// marks the whole read failed: a map read in part is no map. The end of the file inside an entity is
// reported with the last line read; syntax errors and refusals are the dialect's to report.
class MapTextReader
{
public:
    MapTextReader(Tokenizer& tokenizer, MapImportArrays& arrays, MapImportCuts& cuts)
        : m_tokenizer(tokenizer), m_arrays(arrays), m_cuts(cuts)
    {
    }
    virtual ~MapTextReader() = default;
    MapTextReader(const MapTextReader&) = delete;
    MapTextReader& operator=(const MapTextReader&) = delete;

    // One entity: "{", pairs and brushes, "}". False at the end of the file or at an error.
    bool ParseEntity();
    // Whether the walk stopped at an error rather than at the end of the map.
    bool Failed() const { return m_failed; }
    // One brush: "{", faces, "}". Its owner is the entity being read, or the world (-1) for the first
    // entity of the file.
    bool ReadBrush();

    // Token helpers for the dialects. The next token, wherever it lies; null at the end.
    const char* NextToken();
    // Makes the next NextToken give the last token again. The tokenizer's own step back would count
    // the line feeds before the token a second time, and the lines reported would drift.
    void StepBack();
    // MapTokenIsMark for the current token.
    bool IsMark(const char* token, char mark) const;
    // Reads a mark; anything else is reported as a syntax error (a quoted text as '"').
    bool Expect(char expected);
    // Reads a number token ("C" locale; a token that is no number reads as 0).
    bool ReadNumber(double* value);
    // The same, narrowed as atof's value is.
    bool ReadNumber(float* value);
    // A face's three plane points, "(" x y z ")" each: exactly as written, and rounded to floats.
    bool ReadPlanePoints(ExchangeFace* face);
    // "[" x y z shift "]".
    bool ReadAxis(float axis[3], float* shift);
    // A token cut to the 255 characters of a record's text field; false at the end.
    bool ReadName(char (&out)[256]);

protected:
    // Reads the face after the brush's "{" or after a face; the record arrives zeroed.
    virtual bool ReadFace(ExchangeFace* face) = 0;
    // A token began with another character than the one expected.
    virtual void ReportSyntaxError(char expected, char received) = 0;
    // A pair about to be kept, with the value's whole token; false stops the walk.
    virtual bool AcceptPair(const char* key, const char* value, const char* wholeValue);
    // Called before every element of an entity is read.
    virtual void OnProgress() {}
    // Called after a brush's "{": a dialect may take a body that is no list of faces itself. True when
    // it did, with *read telling whether the read went on well; such a brush keeps no record.
    virtual bool ReadOtherBrushBody(bool* read);

    Tokenizer& m_tokenizer;
    MapImportArrays& m_arrays;

private:
    bool ReadEntityBody();
    // The pair's value from its whole token, cut to its field when it does not fit.
    void FillValue(ExchangeKeyValue& pair, const char* value);

    MapImportCuts& m_cuts;

    int32_t m_entityIndex = 0;
    bool m_stepBack = false;
    bool m_failed = false;
    // The file ended where a token was wanted; the line of the last token read.
    bool m_atEnd = false;
    int m_lastLine = 0;
};

// Moves the host's progress bar to the tokenizer's read offset (a negative step sets the position).
void MapProgressToOffset(const Tokenizer& tokenizer);

// Whether the tokenizer's current token is the punctuation mark: unquoted and beginning with it. A
// quoted token is text whatever it begins with.
bool MapTokenIsMark(const Tokenizer& tokenizer, const char* token, char mark);

// A text field filled from a token: at most 255 bytes and a zero. False when the token was cut.
bool MapCopyName(char (&out)[256], const char* token);

// A dialect's walk over the file: its reader on the tokenizer, arrays and cuts; size is the text's size
// in bytes. False when the walk stopped at an error.
using MapTextWalk = bool (*)(Tokenizer& tokenizer, MapImportArrays& arrays, MapImportCuts& cuts, int size);

// The load every .map dialect starts alike: only a regular file is read, once, into one buffer whose
// tokens are read in place, with ";" also starting a line comment and operators off; the arrays are
// emptied, then the dialect walks the file, and what it had to cut is told. False, the arrays
// untouched, when the path names no regular file or the file cannot be read; false also when the walk
// stopped at an error, with the arrays emptied again so that no part of the file is handed out.
bool MapTextLoad(const char* path, MapImportArrays& arrays, MapTextWalk walk);

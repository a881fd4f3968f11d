#pragma once

#include "plugins/mapframe/MapImportArrays.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tokenizer;
struct ExchangeKeyValue;

// What one VMF import keeps from SI_Load to SI_EndLoad: the faces and brushes it builds, the face count
// at the start of the solid being read, the tokenizer over the file with the line of its last token,
// and whether a block's contents were refused.
struct VmfImport
{
    MapImportArrays arrays;
    uint32_t solidFirstFace = 0;
    std::unique_ptr<Tokenizer> tokenizer;
    int lastLine = 0;
    bool refused = false;

    VmfImport();
    ~VmfImport();
};

extern VmfImport g_vmf;

// The pairs of one block, keys and values cut at 255 bytes.
using VmfPairList = std::vector<ExchangeKeyValue>;

enum VmfBlockResult
{
    VMF_BLOCK_DONE,   // the block was read to its "}"
    VMF_FILE_ENDED,   // no block began: the end of the file
    VMF_BLOCK_FAILED, // end of the file inside the block, a name without "{", nesting too deep or a
                      // refused side: the whole file is refused, with the message
};

// Blocks nest at most this deep; the parse recurses per level.
constexpr int VMF_MAX_DEPTH = 256;

enum VmfHandlerMode
{
    VMF_HANDLER_BEGIN,
    VMF_HANDLER_END,
};

// Calls the begin or end handler of the block name (case ignored); blocks other than "solid" and "side"
// have none.
void VmfCallBlockHandler(VmfHandlerMode mode, const char* name, const VmfPairList& pairs);
void VmfSolidBegin();
void VmfSolidEnd(const VmfPairList& pairs);
void VmfSideEnd(const VmfPairList& pairs);

// One block of the file: a name, "{", then its pairs and sub-blocks in any order, then "}". Inside a
// block a token followed by "{" starts a sub-block and any other token pair is a key and its value.
// Messages name the line.
VmfBlockResult VmfParseBlock();

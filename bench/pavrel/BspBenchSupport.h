#pragma once

#include "engine/GLContext.h"

#include <cstdint>

struct qte_texture_s;

// A GL context of the layer's, surface-less, current for the benchmark's life.
struct BenchContext
{
    BenchContext();
    ~BenchContext();
    BenchContext(const BenchContext&) = delete;
    BenchContext& operator=(const BenchContext&) = delete;

    qe_gl_context_descriptor_s* descriptor;
};

// The host's texture slot for worlds: every name gets the same 16 x 16 texture of one colour, made once.
void BenchLoadTexture(qte_texture_s* texture);

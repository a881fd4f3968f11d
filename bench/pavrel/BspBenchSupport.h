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

// The host's texture slot for worlds: each name gets a 16 x 16 texture of one grey of its own, made once
// in the context; the context deletes them.
void BenchLoadTexture(qte_texture_s* texture);

#!/usr/bin/env python3
"""Writes engine/GLEntryPoints.h and engine/GLEntryPoints.cpp from the system's GL/glext.h.

The table holds the functions of OpenGL 1.2 to 3.1 and of the extensions published up to GL 3.1
(spring 2009); nothing from GL 3.2 on. Each function is fetched only when the current context's
version or extension string covers one of the sections that declare it.

    python3 engine/tools/generate_gl_entry_points.py [/usr/include/GL/glext.h]
"""

import os
import re
import shutil
import subprocess
import sys

CORE_SECTIONS = [
    "GL_VERSION_1_2", "GL_ARB_imaging", "GL_VERSION_1_3", "GL_VERSION_1_4", "GL_VERSION_1_5",
    "GL_VERSION_2_0", "GL_VERSION_2_1", "GL_VERSION_3_0", "GL_VERSION_3_1",
]

ARB_SECTIONS = {
    "GL_ARB_multitexture", "GL_ARB_transpose_matrix", "GL_ARB_multisample", "GL_ARB_texture_compression",
    "GL_ARB_point_parameters", "GL_ARB_vertex_blend", "GL_ARB_matrix_palette", "GL_ARB_window_pos",
    "GL_ARB_vertex_program", "GL_ARB_fragment_program", "GL_ARB_vertex_buffer_object",
    "GL_ARB_occlusion_query", "GL_ARB_shader_objects", "GL_ARB_vertex_shader", "GL_ARB_draw_buffers",
    "GL_ARB_color_buffer_float", "GL_ARB_draw_instanced", "GL_ARB_geometry_shader4",
    "GL_ARB_instanced_arrays", "GL_ARB_texture_buffer_object",
}

# The header now declares these suffix-less functions only in the GL 3.0 and 3.1 sections; a driver
# older than those versions still offers them through the extension.
ARB_CORE_EXTENSIONS = {
    "GL_ARB_framebuffer_object": [
        "glIsRenderbuffer", "glBindRenderbuffer", "glDeleteRenderbuffers", "glGenRenderbuffers",
        "glRenderbufferStorage", "glGetRenderbufferParameteriv", "glIsFramebuffer", "glBindFramebuffer",
        "glDeleteFramebuffers", "glGenFramebuffers", "glCheckFramebufferStatus", "glFramebufferTexture1D",
        "glFramebufferTexture2D", "glFramebufferTexture3D", "glFramebufferRenderbuffer",
        "glGetFramebufferAttachmentParameteriv", "glGenerateMipmap", "glBlitFramebuffer",
        "glRenderbufferStorageMultisample", "glFramebufferTextureLayer",
    ],
    "GL_ARB_map_buffer_range": ["glMapBufferRange", "glFlushMappedBufferRange"],
    "GL_ARB_vertex_array_object": ["glBindVertexArray", "glDeleteVertexArrays", "glGenVertexArrays",
                                   "glIsVertexArray"],
    "GL_ARB_uniform_buffer_object": [
        "glGetUniformIndices", "glGetActiveUniformsiv", "glGetActiveUniformName", "glGetUniformBlockIndex",
        "glGetActiveUniformBlockiv", "glGetActiveUniformBlockName", "glUniformBlockBinding",
        "glBindBufferRange", "glBindBufferBase", "glGetIntegeri_v",
    ],
    "GL_ARB_copy_buffer": ["glCopyBufferSubData"],
}

OTHER_SECTIONS = {
    "GL_3DFX_tbuffer",
    "GL_AMD_performance_monitor", "GL_AMD_vertex_shader_tessellator",
    "GL_APPLE_element_array", "GL_APPLE_fence", "GL_APPLE_flush_buffer_range",
    "GL_APPLE_vertex_array_object", "GL_APPLE_vertex_array_range",
    "GL_ATI_draw_buffers", "GL_ATI_element_array", "GL_ATI_envmap_bumpmap", "GL_ATI_fragment_shader",
    "GL_ATI_map_object_buffer", "GL_ATI_pn_triangles", "GL_ATI_separate_stencil",
    "GL_ATI_vertex_array_object", "GL_ATI_vertex_attrib_array_object", "GL_ATI_vertex_streams",
    "GL_EXT_bindable_uniform", "GL_EXT_blend_color", "GL_EXT_blend_equation_separate",
    "GL_EXT_blend_func_separate", "GL_EXT_blend_minmax", "GL_EXT_color_subtable",
    "GL_EXT_compiled_vertex_array", "GL_EXT_convolution", "GL_EXT_coordinate_frame", "GL_EXT_copy_texture",
    "GL_EXT_cull_vertex", "GL_EXT_depth_bounds_test", "GL_EXT_direct_state_access", "GL_EXT_draw_buffers2",
    "GL_EXT_draw_instanced", "GL_EXT_draw_range_elements", "GL_EXT_fog_coord", "GL_EXT_framebuffer_blit",
    "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_object", "GL_EXT_geometry_shader4",
    "GL_EXT_gpu_program_parameters", "GL_EXT_gpu_shader4", "GL_EXT_histogram", "GL_EXT_index_func",
    "GL_EXT_index_material", "GL_EXT_light_texture", "GL_EXT_multi_draw_arrays", "GL_EXT_multisample",
    "GL_EXT_paletted_texture", "GL_EXT_pixel_transform", "GL_EXT_point_parameters", "GL_EXT_polygon_offset",
    "GL_EXT_provoking_vertex", "GL_EXT_secondary_color", "GL_EXT_stencil_clear_tag",
    "GL_EXT_stencil_two_side", "GL_EXT_subtexture", "GL_EXT_texture3D", "GL_EXT_texture_array",
    "GL_EXT_texture_buffer_object", "GL_EXT_texture_integer", "GL_EXT_texture_object",
    "GL_EXT_texture_perturb_normal", "GL_EXT_timer_query", "GL_EXT_transform_feedback",
    "GL_EXT_vertex_array", "GL_EXT_vertex_shader", "GL_EXT_vertex_weighting",
    "GL_GREMEDY_frame_terminator", "GL_GREMEDY_string_marker",
    "GL_HP_image_transform",
    "GL_IBM_multimode_draw_arrays", "GL_IBM_static_data", "GL_IBM_vertex_array_lists",
    "GL_INGR_blend_func_separate",
    "GL_INTEL_parallel_arrays",
    "GL_MESA_resize_buffers", "GL_MESA_window_pos",
    "GL_NV_conditional_render", "GL_NV_depth_buffer_float", "GL_NV_evaluators",
    "GL_NV_explicit_multisample", "GL_NV_fence", "GL_NV_fragment_program",
    "GL_NV_framebuffer_multisample_coverage", "GL_NV_geometry_program4", "GL_NV_gpu_program4",
    "GL_NV_half_float", "GL_NV_occlusion_query", "GL_NV_parameter_buffer_object", "GL_NV_pixel_data_range",
    "GL_NV_point_sprite", "GL_NV_present_video", "GL_NV_primitive_restart", "GL_NV_register_combiners",
    "GL_NV_register_combiners2", "GL_NV_transform_feedback", "GL_NV_transform_feedback2",
    "GL_NV_vertex_array_range", "GL_NV_vertex_program",
    "GL_PGI_misc_hints",
    "GL_SGIS_detail_texture", "GL_SGIS_fog_function", "GL_SGIS_multisample", "GL_SGIS_pixel_texture",
    "GL_SGIS_point_parameters", "GL_SGIS_sharpen_texture", "GL_SGIS_texture4D",
    "GL_SGIS_texture_color_mask", "GL_SGIS_texture_filter4",
    "GL_SGIX_async", "GL_SGIX_flush_raster", "GL_SGIX_fragment_lighting", "GL_SGIX_framezoom",
    "GL_SGIX_igloo_interface", "GL_SGIX_instruments", "GL_SGIX_list_priority", "GL_SGIX_pixel_texture",
    "GL_SGIX_polynomial_ffd", "GL_SGIX_reference_plane", "GL_SGIX_sprite", "GL_SGIX_tag_sample_buffer",
    "GL_SGI_color_table",
    "GL_SUNX_constant_data", "GL_SUN_global_alpha", "GL_SUN_mesh_array", "GL_SUN_triangle_list",
    "GL_SUN_vertex",
}

SECTION_RE = re.compile(r"^#ifndef (GL_\w+)\n#define \1 1\n(.*?)^#endif /\* \1 \*/", re.S | re.M)
PROTOTYPE_RE = re.compile(r"^GLAPI (.+?) ?APIENTRY (gl\w+) \((.*)\);$", re.M)
GL_H_DECLARATION_RE = re.compile(r"GLAPI[^;]*?GLAPIENTRY\s+(gl\w+)\s*\(", re.S)


def read_sections(glext):
    sections = {}
    for name, body in SECTION_RE.findall(glext):
        sections[name] = [(m.group(2), m.group(1).strip(), m.group(3)) for m in PROTOTYPE_RE.finditer(body)]
    return sections


def pointer_declaration(prototypes, name):
    result, params = prototypes[name]
    return "%s(APIENTRYP %s)(%s)" % (result if result.endswith("*") else result + " ", name, params)


def main():
    glext_path = sys.argv[1] if len(sys.argv) > 1 else "/usr/include/GL/glext.h"
    gl_h_path = os.path.join(os.path.dirname(glext_path), "gl.h")
    engine = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    with open(glext_path) as f:
        glext = f.read()
    with open(gl_h_path) as f:
        gl_h = f.read()
    version = re.search(r"#define GL_GLEXT_VERSION (\d+)", glext).group(1)
    sections = read_sections(glext)

    in_order = [s for s in sections if s in ARB_SECTIONS] + [s for s in sections if s in OTHER_SECTIONS]
    missing = (ARB_SECTIONS | OTHER_SECTIONS) - set(in_order)
    if missing:
        sys.exit("sections not in the header: " + ", ".join(sorted(missing)))
    ordered = CORE_SECTIONS + in_order

    prototypes = {}
    order = []
    loads = []  # (section, [names])
    for section in ordered:
        names = []
        for name, result, params in sections[section]:
            if name not in prototypes:
                prototypes[name] = (result, params)
                order.append(name)
            names.append(name)
        loads.append((section, names))
    for section, names in ARB_CORE_EXTENSIONS.items():
        unknown = [n for n in names if n not in prototypes]
        if unknown:
            sys.exit(section + ": not declared by the core sections: " + ", ".join(unknown))
        loads.append((section, names))

    gl_h_names = set(GL_H_DECLARATION_RE.findall(gl_h))
    declared_by_gl_h = [n for n in order if n in gl_h_names]
    counts = {
        "core": len({n for s in CORE_SECTIONS for n, _, _ in sections[s]}),
        "total": len(order),
    }

    header = []
    header.append("#pragma once\n")
    header.append("// Generated by engine/tools/generate_gl_entry_points.py from glext.h version %s; do not edit.\n" % version)
    header.append("// The process-wide table of the OpenGL functions newer than 1.1 (%d entries: GL 1.2 to 3.1 and the" % counts["total"])
    header.append("// extensions of that time). Every GL user includes this header, never <GL/gl.h> directly and never")
    header.append("// after it: Mesa's gl.h declares some later functions itself, and they are renamed while it is read")
    header.append("// so that the table's variables own those names.\n")
    header.append("#ifdef __gl_h_")
    header.append("#error \"engine/GLEntryPoints.h must be included before <GL/gl.h>\"")
    header.append("#endif\n")
    for name in declared_by_gl_h:
        header.append("#define %s qe_gl_system_%s" % (name, name))
    header.append("#include <GL/gl.h>")
    for name in declared_by_gl_h:
        header.append("#undef %s" % name)
    header.append("")
    header.append("// Fills the table through eglGetProcAddress with a context current on the calling thread. An entry")
    header.append("// is stored only when the context's version or extension string covers its function, so a null")
    header.append("// entry means the driver lacks it.")
    header.append("void qe_gl_load_entry_points();\n")
    for name in order:
        header.append("extern %s;" % pointer_declaration(prototypes, name))
    header.append("")

    source = []
    source.append("// Generated by engine/tools/generate_gl_entry_points.py from glext.h version %s; do not edit.\n" % version)
    source.append('#include "engine/GLEntryPoints.h"\n')
    source.append('#include "engine/GLFeatureSet.h"\n')
    for name in order:
        source.append("%s = nullptr;" % pointer_declaration(prototypes, name))
    source.append("")
    source.append("void qe_gl_load_entry_points()")
    source.append("{")
    source.append("    const CGLFeatureSet features = CGLFeatureSet::OfCurrentContext();")
    for section, names in loads:
        source.append('    if (features.Covers("%s"))' % section)
        source.append("    {")
        for name in names:
            source.append('        qe_gl_fetch(%s, "%s");' % (name, name))
        source.append("    }")
    source.append("}")
    source.append("")

    outputs = [os.path.join(engine, "GLEntryPoints.h"), os.path.join(engine, "GLEntryPoints.cpp")]
    for path, lines in zip(outputs, [header, source]):
        with open(path, "w") as f:
            f.write("\n".join(lines))
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i"] + outputs, check=True)
    print("glext.h version %s: %d core functions, %d in all" % (version, counts["core"], counts["total"]))


if __name__ == "__main__":
    main()

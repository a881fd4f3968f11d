#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct re_bsp_face_s;

// Packs the faces' light blocks (one luxel per 16 texture units, RGB triples in the source) into
// 1024 x 1024 RGBA pages, at most 64, each uploaded once as a GL texture. A world keeps one over its
// lighting and one over its deluxe file. Blocks go on the page being filled at the lowest free place,
// the leftmost among equal ones; a block that does not fit starts the next page.
class CLightDataLoader
{
public:
    static constexpr int32_t PAGE_SIZE = 1024;
    static constexpr int32_t MAX_PAGES = 64;

    // What uploads a finished page: the page's GL name and its pixels. Tests count pages with their own
    // instead of making 4 MiB textures; null puts back the GL upload.
    using PageUpload = void (*)(uint32_t name, const uint8_t* pixels);
    static void SetPageUpload(PageUpload upload);

    // The source is null when there is nothing to place (no lighting); it must outlive the atlas.
    // Generates the 64 page names in the current GL context.
    CLightDataLoader(const uint8_t* source, size_t size);
    // Deletes the 64 textures.
    ~CLightDataLoader();
    CLightDataLoader(const CLightDataLoader&) = delete;
    CLightDataLoader& operator=(const CLightDataLoader&) = delete;

    // Places the face's block and copies its luxels; writes the face's atlas position and *page, the
    // number of the page being filled (-1 once all 64 are uploaded). Sky faces and an atlas without
    // source are left alone; a block that fits no empty page is reported and gets nothing.
    void AllocBlock(re_bsp_face_s& face, int32_t* page);
    // Uploads the page being filled as the next page; nothing after the 64th.
    void UploadBlock();

    int32_t UploadedPages() const { return m_uploadedPages; }
    // The GL texture of a page; 0 for -1.
    uint32_t PageName(int32_t page) const;
    // The page being filled, rows of PAGE_SIZE RGBA pixels. Starts white; never cleared.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

private:
    // The lowest place for a w x h block, which it then takes; false when there is none.
    bool FindSpace(int32_t w, int32_t h, int32_t* s, int32_t* t);
    // Copies the face's luxels as opaque pixels, unless it has none or they do not lie wholly in the
    // source.
    void FillBlock(const re_bsp_face_s& face, uint8_t* destination, size_t stride, const uint8_t* source);

    const uint8_t* m_source;
    size_t m_sourceSize;
    int32_t m_uploadedPages = 0;
    std::array<uint32_t, MAX_PAGES> m_names = {};
    std::array<int32_t, PAGE_SIZE> m_heights = {};
    std::vector<uint8_t> m_pixels;
};

#include "common/jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "common/regular_file.h"

namespace common {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool pixelsRead = false;
};

// Fatal errors jump back to the decode instead of ending the process.
[[noreturn]] void onFatal(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Warnings are not shown anywhere. Those that mean picture data went missing (the data of a scan
// ends early or is broken) fail the decode while pixels are still being read: the decoder would
// fill the gap with a flat area that would be drawn as one huge stroke. The end of the file alone
// is no loss (a missing end marker after complete data), nor is anything after the last row.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    if (manager->pixelsRead) return;
    switch (manager->base.msg_code) {
        case JWRN_HIT_MARKER:
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION: onFatal(info);
        default: return;
    }
}

struct Progress {
    jpeg_progress_mgr base;
    int maxScans;
};

void onProgress(j_common_ptr info) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(info);
    auto* progress = reinterpret_cast<Progress*>(info->progress);
    if (cinfo->is_decompressor && cinfo->progressive_mode && cinfo->input_scan_number > progress->maxScans) {
        onFatal(info);
    }
}

std::uint8_t scale(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// All state that lives across the setjmp is plain data or reached through pointers, so a jump
// skips no destructor. The picture `target` belongs to the caller.
bool decodeInto(const std::uint8_t* data, std::size_t size, Picture* target, const PictureLimits* limits) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    Progress progress;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatal;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.base.progress_monitor = onProgress;
    progress.maxScans = limits->maxScans;
    cinfo.progress = &progress.base;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool adobeInverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_ISLOW;
    const std::int64_t w = cinfo.image_width;
    const std::int64_t h = cinfo.image_height;
    if (w <= 0 || h <= 0 || !limits->fits(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    if (static_cast<std::int64_t>(cinfo.output_width) != w || static_cast<std::int64_t>(cinfo.output_height) != h ||
        components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    target->reset(static_cast<int>(w), static_cast<int>(h));
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(w * components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        const JSAMPLE* src = line[0];
        Colour* dst = target->row(y);
        if (!cmyk) {
            for (std::int64_t x = 0; x < w; ++x, src += 3) {
                dst[x] = static_cast<Colour>(src[0]) | (static_cast<Colour>(src[1]) << 8) |
                         (static_cast<Colour>(src[2]) << 16);
            }
        } else {
            for (std::int64_t x = 0; x < w; ++x, src += 4) {
                // Adobe files store CMYK inverted: the samples already are 255 - ink.
                unsigned c = src[0], m = src[1], yl = src[2], k = src[3];
                if (!adobeInverted) {
                    c = 255 - c; m = 255 - m; yl = 255 - yl; k = 255 - k;
                }
                dst[x] = static_cast<Colour>(scale(c, k)) | (static_cast<Colour>(scale(m, k)) << 8) |
                         (static_cast<Colour>(scale(yl, k)) << 16);
            }
        }
    }
    errors.pixelsRead = true;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool decodeJpeg(std::span<const std::uint8_t> bytes, Picture& out, const PictureLimits& limits) {
    if (bytes.empty()) return false;
    Picture decoded;
    if (!decodeInto(bytes.data(), bytes.size(), &decoded, &limits)) return false;
    out = std::move(decoded);
    return true;
}

bool decodeJpegFile(const std::string& path, Picture& out) {
    const PictureLimits limits;
    const RegularFileRead file = readRegularFile(path, limits.maxFileBytes());
    return file.ok() && decodeJpeg(file.data(), out, limits);
}

}  // namespace common

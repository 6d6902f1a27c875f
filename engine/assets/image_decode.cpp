#include "engine/assets/image_decode.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// libpng reports errors by longjmp. The two functions that call into it below hold no object
// with a destructor, so a jump out of libpng skips nothing.
struct Source {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
  char message[160];
};

void OnError(png_structp png, png_const_charp message) {
  auto* s = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (n > s->size - s->at) png_error(png, "the file ends early");
  std::memcpy(out, s->data + s->at, n);
  s->at += n;
}

// Reads the header and asks for 8-bit RGBA whatever the file holds.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h, png_size_t* rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_set_expand(png);  // palette and low-bit grey to 8 bits; tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // only where there is no alpha
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *w = png_get_image_width(png, info);
  *h = png_get_image_height(png, info);
  *rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

}  // namespace

bool DecodePng(std::span<const unsigned char> bytes, int maxSide, TexturePixels* out, std::string* reason) {
  Source src{bytes.data(), bytes.size(), 0, "unknown error"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, &OnError, &OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *reason = "out of memory";
    return false;
  }
  png_set_read_fn(png, &src, &OnRead);
  png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
  png_set_chunk_cache_max(png, 128);               // ancillary chunks kept
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);  // bytes one chunk may take, inflated

  png_uint_32 w = 0, h = 0;
  png_size_t rowBytes = 0;
  bool ok = ReadHeader(png, info, &w, &h, &rowBytes);
  if (ok && (w == 0 || h == 0 || rowBytes != static_cast<png_size_t>(w) * 4)) {
    std::snprintf(src.message, sizeof src.message, "its pixels do not convert to 8-bit RGBA");
    ok = false;
  }
  TexturePixels px;
  if (ok) {
    px.width = static_cast<int>(w);
    px.height = static_cast<int>(h);
    px.rgba.assign(rowBytes * h, 0);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = px.rgba.data() + (h - 1 - y) * rowBytes;  // bottom-up
    ok = ReadRows(png, info, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    *reason = src.message;
    return false;
  }
  if (out) *out = std::move(px);
  return true;
}

}  // namespace eng

// PNG files of frames, through libpng.
#include "tools/shot/shot.h"

#include <cstdio>
#include <png.h>
#include <vector>

bool writeFramePng(const char* path) {
    int width, height;
    std::string rgb = frameRgb(&width, &height);
    // An empty frame is rejected before the file is opened, so no empty file is created.
    if (width < 1 || height < 1) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any later error, and this branch frees its structures and closes
    // the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed, each width * 3 bytes, so row y starts at y * width * 3.
    for (int y = 0; y < height; y++)
        png_write_row(png, reinterpret_cast<png_const_bytep>(rgb.data() +
                                                             static_cast<size_t>(y) * width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose flushes the buffered data, so its result tells whether the whole file reached the
    // disk.
    return std::fclose(file) == 0;
}

bool readPng(const char* path, int* width, int* height, std::string* rgb) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    // The simplified API converts whatever the file holds into 8-bit RGB, and PNG_IMAGE_SIZE sizes
    // the buffer for that format.
    image.format = PNG_FORMAT_RGB;
    rgb->assign(PNG_IMAGE_SIZE(image), '\0');
    // A row stride of 0 asks for packed rows, matching frameRgb's layout.
    if (!png_image_finish_read(&image, nullptr, &(*rgb)[0], 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

/*
 * Reads a screen rectangle into pixels by way of a memory bitmap, and repeats that until the
 * picture stands still. An empty rectangle or a failed read gives an empty picture, not an error.
 */
#include "desktop/Screen.h"

#include "win32/Wait.h"

check::Picture Capture(const RECT& rect) {
    check::Picture picture;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return picture;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
    // GetDIBits needs the bitmap selected into no device context, so it is taken out before the
    // read.
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const bool read = copied && GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!read) return picture;
    // The top byte of a 32-bit BI_RGB pixel means nothing, and left in it could make equal
    // pictures compare unequal.
    for (auto& pixel : pixels) pixel &= 0xFFFFFF;
    picture.width = width;
    picture.height = height;
    picture.pixels = std::move(pixels);
    return picture;
}

check::Picture SteadyCapture(const RECT& rect, DWORD ms) {
    check::Picture last = Capture(rect);
    WaitUntil(
        ms,
        [&] {
            // The pause between reads sits here, so the wait itself adds none.
            Sleep(100);
            check::Picture next = Capture(rect);
            const bool steady = next == last;
            last = std::move(next);
            return steady;
        },
        0);
    return last;
}

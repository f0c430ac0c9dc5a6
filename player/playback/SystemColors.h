#pragma once
// The system colours by their classic index (COLOR_WINDOW = 5 and so on),
// taken from the application's palette.

#include <cstdint>

// 0x00BBGGRR of the palette colour standing for the index; black for an
// index with no counterpart. Needs a QGuiApplication.
std::uint32_t systemColorFromPalette(int index);

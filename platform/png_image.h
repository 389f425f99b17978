#pragma once

#include <string>

class TBitmap;

// The picture as a PNG file's bytes, exactly its pixels; empty if it could not be encoded.
// The platform's own imaging code encodes it.
std::string EncodePng(const TBitmap& picture);

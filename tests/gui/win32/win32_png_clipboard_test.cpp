// What the Win32 layer exchanges with the rest of the system, without a window: pictures
// encoded as PNG by the system's imaging component, decoded back by it; and text through the
// system's clipboard, as other programs put it there and find it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "native.h"
#include "png_image.h"
#include "win32_window.h"
// After windows.h.
#include <objbase.h>
#include <wincodec.h>

namespace tessivo::testing {
namespace {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB
};

// PNG bytes decoded by WIC, the pixels converted to 32-bit BGR with the alpha byte set.
DecodedPicture DecodePng(const std::string& png) {
  DecodedPicture picture;
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0;
  UINT height = 0;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                             static_cast<DWORD>(png.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                      nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SUCCEEDED(converter->CopyPixels(nullptr, 4 * width, static_cast<UINT>(4 * pixels.size()),
                                        reinterpret_cast<BYTE*>(pixels.data())))) {
      picture = {static_cast<int>(width), static_cast<int>(height), std::move(pixels)};
    }
  }
  for (IUnknown* object :
       std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory}) {
    if (object) object->Release();
  }
  return picture;
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

class Win32PngTest : public ::testing::Test {
 protected:
  // COM for the decoding here; the encoder starts it for itself.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(Win32PngTest, APictureComesBackFromItsPngPixelForPixel) {
  std::mt19937 random(17);
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{660, 358}, Size{1, 1}, Size{3, 5}, Size{257, 2}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    TBitmap picture(size.width, size.height, nullptr);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) picture.ScanLine(y)[x] = PixelOf(random() & 0xFFFFFFu);
    }
    const std::string png = EncodePng(picture);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The header: the size, 8 bits a sample, colour type 2 (RGB, no alpha channel).
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), static_cast<std::uint32_t>(size.width));
    EXPECT_EQ(BigEndian32(png, 20), static_cast<std::uint32_t>(size.height));
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
    const DecodedPicture decoded = DecodePng(png);
    ASSERT_EQ(decoded.width, size.width);
    ASSERT_EQ(decoded.height, size.height);
    for (int y = 0; y < size.height; ++y) {
      ASSERT_EQ(std::memcmp(&decoded.pixels[static_cast<std::size_t>(y * size.width)],
                            picture.ScanLine(y), 4 * static_cast<std::size_t>(size.width)),
                0)
          << "row " << y;
    }
  }
}

TEST_F(Win32PngTest, NothingIsEncodedOfNoPicture) {
  const std::uint32_t pixel = 0xFFFFFFFFu;
  EXPECT_EQ(native::EncodePng(nullptr, 1, 1), "");
  EXPECT_EQ(native::EncodePng(&pixel, 0, 1), "");
  EXPECT_EQ(native::EncodePng(&pixel, 1, -1), "");
}

// The clipboard as another program uses it.
class Win32ClipboardTest : public ::testing::Test {
 protected:
  // CF_UNICODETEXT as another program puts it there: `units` as they are, NUL or not.
  static void PutUnits(const std::wstring& units) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, units.size() * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), units.data(), units.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Without an owner window the clipboard takes the memory all the same.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }

  // The clipboard's text as another program finds it, up to its NUL.
  static std::wstring Units() {
    if (!OpenClipboard(nullptr)) return L"(busy)";
    std::wstring text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }
};

TEST_F(Win32ClipboardTest, TextGoesOutWithWindowsLineEndsAndComesBackAsItWent) {
  struct Case {
    std::string put;
    std::wstring onTheClipboard;
    std::string back;
  };
  const Case cases[] = {
      {"#C Tessivo\nx = 1, y = 1, rule = B3/S23\n!\n",
       L"#C Tessivo\r\nx = 1, y = 1, rule = B3/S23\r\n!\r\n",
       "#C Tessivo\nx = 1, y = 1, rule = B3/S23\n!\n"},
      {"já\r\nem CR LF\n", L"já\r\nem CR LF\r\n", "já\nem CR LF\n"},
      {"\nregra ç 𝟘 €\r", L"\r\nregra ç 𝟘 €\r", "\nregra ç 𝟘 €\r"},
      {"", L"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    native::SetClipboardText(c.put);
    EXPECT_EQ(Units(), c.onTheClipboard);
    EXPECT_EQ(native::ClipboardText(), c.back);
  }
}

TEST_F(Win32ClipboardTest, OtherProgramsTextIsReadOnlyAsFarAsItGoes) {
  // Text with its NUL, text that ends exactly where its memory ends, and one NUL early.
  PutUnits(std::wstring(L"MAPabc\0", 7));
  EXPECT_EQ(native::ClipboardText(), "MAPabc");
  // (Wine puts a NUL in the last unit of such text as it takes it; Windows keeps it.)
  PutUnits(L"B3/S23 sem fim");
  const std::string unterminated = native::ClipboardText();
  EXPECT_TRUE(unterminated == "B3/S23 sem fim" || unterminated == "B3/S23 sem fi") << unterminated;
  PutUnits(std::wstring(L"b3\0s23", 6));
  EXPECT_EQ(native::ClipboardText(), "b3");
  // No text at all: a picture, or nothing.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(native::ClipboardText(), "");
}

}  // namespace
}  // namespace tessivo::testing

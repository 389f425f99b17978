// PNG encoding on Win32 with the system's imaging component (WIC, windowscodecs.dll), so that
// the program needs no image library of its own: the picture's 0xFFRRGGBB words become
// 8-bit RGB rows of a PNG file, written into memory.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "native.h"
#include "win32_api.h"
// After windows.h.
#include <objbase.h>
#include <wincodec.h>

namespace win32_platform {
namespace {

// One reference to a COM object, released when it goes.
template <class Interface>
class ComReference {
 public:
  ComReference() = default;
  ~ComReference() {
    if (object_) object_->Release();
  }
  ComReference(const ComReference&) = delete;
  ComReference& operator=(const ComReference&) = delete;

  // Where a function that hands out a reference puts it.
  Interface** Out() { return &object_; }
  Interface* Get() const { return object_; }
  Interface* operator->() const { return object_; }

 private:
  Interface* object_ = nullptr;
};

// COM, ready on this thread while it lives. The picture may be encoded on a thread where the
// program already started COM, even in another apartment model: that serves as well.
class ComOnThisThread {
 public:
  ComOnThisThread() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComOnThisThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComOnThisThread(const ComOnThisThread&) = delete;
  ComOnThisThread& operator=(const ComOnThisThread&) = delete;

  bool Ready() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// A row of the picture as 24-bit BGR, the byte order WIC's 24bppBGR wants.
void ToBgr(const std::uint32_t* row, int width, std::vector<BYTE>& bgr) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t pixel = row[x];
    bgr[3 * static_cast<std::size_t>(x)] = static_cast<BYTE>(pixel & 0xFFu);
    bgr[3 * static_cast<std::size_t>(x) + 1] = static_cast<BYTE>((pixel >> 8) & 0xFFu);
    bgr[3 * static_cast<std::size_t>(x) + 2] = static_cast<BYTE>((pixel >> 16) & 0xFFu);
  }
}

// The PNG encoder's frame, filled with the picture and committed.
bool WriteFrame(IWICBitmapEncoder& encoder, const std::uint32_t* pixels, int width, int height) {
  ComReference<IWICBitmapFrameEncode> frame;
  ComReference<IPropertyBag2> options;
  if (FAILED(encoder.CreateNewFrame(frame.Out(), options.Out())) ||
      FAILED(frame->Initialize(options.Get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) {
    return false;
  }
  // The encoder answers with the format it will write, which must be the one asked for.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    return false;
  }
  const auto stride = static_cast<UINT>(3 * width);
  std::vector<BYTE> row(stride);
  for (int y = 0; y < height; ++y) {
    ToBgr(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width, row);
    if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
  }
  return SUCCEEDED(frame->Commit());
}

// The whole of a stream's contents.
std::string ContentsOf(IStream& stream) {
  STATSTG about{};
  if (FAILED(stream.Stat(&about, STATFLAG_NONAME)) || about.cbSize.QuadPart > ULONG_MAX) {
    return {};
  }
  const auto size = static_cast<ULONG>(about.cbSize.QuadPart);
  std::string bytes(size, '\0');
  ULONG read = 0;
  if (FAILED(stream.Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr)) ||
      FAILED(stream.Read(bytes.data(), size, &read)) || read != size) {
    return {};
  }
  return bytes;
}

}  // namespace
}  // namespace win32_platform

std::string native::EncodePng(const std::uint32_t* pixels, int width, int height) {
  using namespace win32_platform;
  if (pixels == nullptr || width <= 0 || height <= 0 || width > INT_MAX / 3) return {};
  // COM goes last, after every object of it.
  const ComOnThisThread com;
  if (!com.Ready()) return {};
  ComReference<IWICImagingFactory> factory;
  ComReference<IStream> stream;
  ComReference<IWICBitmapEncoder> encoder;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.Out()))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out())) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      !WriteFrame(*encoder.Get(), pixels, width, height) || FAILED(encoder->Commit())) {
    return {};
  }
  return ContentsOf(*stream.Get());
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace zr::platform::wayland {

// A picture's worth of memory shared with the compositor, which reads it as a
// wl_buffer of 32-bit premultiplied ARGB (wl_shm ARGB8888, rows of `width`
// pixels in the machine's byte order). The compositor reads it from the commit
// that shows it until it releases it; meanwhile it is busy and must not be
// written.
class ShmBuffer {
public:
    // Nothing when the memory cannot be had.
    static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int width, int height);
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;
    ~ShmBuffer();

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() { return pixels_; }
    wl_buffer* buffer() const { return buffer_; }

    bool busy() const { return busy_; }
    // Called when the buffer is attached: busy until the compositor releases it.
    void lend() { busy_ = true; }

private:
    ShmBuffer(int width, int height) : width_(width), height_(height) {}
    static void released(void* data, wl_buffer* buffer);

    int width_;
    int height_;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    wl_buffer* buffer_ = nullptr;
    bool busy_ = false;
};

}  // namespace zr::platform::wayland

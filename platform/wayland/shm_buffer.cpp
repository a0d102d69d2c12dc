/*
 * Creates a width×height ARGB8888 wl_buffer backed by an anonymous memfd that is mapped shared
 * into this process, so pixels written through pixels() are what the compositor reads. The busy
 * flag set by lend() is cleared by the buffer's release event.
 */
#include "platform/wayland/shm_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

namespace zr::platform::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<ShmBuffer> buffer(new ShmBuffer(width, height));
    // Rows are packed with no padding: 200×100 pixels give a stride of 800 bytes and 80000 bytes
    // in all.
    const int stride = width * 4;
    buffer->bytes_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = ::memfd_create("zr440-picture", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, static_cast<off_t>(buffer->bytes_)) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* memory = ::mmap(nullptr, buffer->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    buffer->pixels_ = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(buffer->bytes_));
    buffer->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    // In the Wayland protocol, destroying a pool leaves the buffers made from it usable, so the
    // wl_buffer and the mapping carry on alone.
    wl_shm_pool_destroy(pool);
    ::close(fd);
    static constexpr wl_buffer_listener kListener{.release = &ShmBuffer::released};
    wl_buffer_add_listener(buffer->buffer_, &kListener, buffer.get());
    return buffer;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    if (pixels_ != nullptr) ::munmap(pixels_, bytes_);
}

void ShmBuffer::released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

}  // namespace zr::platform::wayland

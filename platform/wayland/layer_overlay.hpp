#pragma once

#include "platform/wayland/shm_buffer.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace zr::platform::wayland {

// Rows of 32-bit premultiplied ARGB pixels (wl_shm ARGB8888: little-endian 0xAARRGGBB words).
struct PixelRows {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
};

// A picture shown above every window in the overlay layer of a compositor
// with the wlroots layer shell (sway, KDE, Hyprland and the other wlroots
// desktops), through a connection of its own: outside the window layout,
// never taking the keyboard (no keyboard interactivity) nor the pointer (an
// empty input region), reserving no room. The compositor picks the output,
// the one the user works on.
class LayerOverlay {
public:
    // Connects to the compositor of $WAYLAND_DISPLAY; nothing when none
    // answers or it offers no layer shell. `purpose` names the surfaces for
    // the compositor (the layer shell's namespace).
    static std::unique_ptr<LayerOverlay> connect(std::string purpose);
    LayerOverlay(const LayerOverlay&) = delete;
    LayerOverlay& operator=(const LayerOverlay&) = delete;
    ~LayerOverlay();

    // Readable when the compositor has sent something; then call dispatch().
    int fd() const;
    // Handles what the compositor sent; false once the connection is lost.
    bool dispatch();

    // Shows the pixels, centred across the output and with their centre at
    // `centreHeight` of its height (0 its top, 1 its bottom), in place of what
    // was shown. False when the compositor cannot be reached.
    bool show(const PixelRows& picture, double centreHeight);
    void hide();
    bool shown() const { return layer_ != nullptr; }

private:
    struct Output {
        wl_output* output = nullptr;
        std::uint32_t name = 0;
        int width = 0;
        int height = 0;
        int scale = 1;
        bool turned = false;  // a quarter turn: width and height swap
        int logicalHeight() const { return (turned ? width : height) / (scale > 0 ? scale : 1); }
    };

    LayerOverlay() = default;
    bool map(int width, int height);
    void placeOnOutput();
    int bottomMargin() const;
    ShmBuffer* freeBuffer(int width, int height);
    void forget(std::uint32_t name);

    static void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version);
    static void withdrawn(void* data, wl_registry* registry, std::uint32_t name);
    static void outputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                           std::int32_t height, std::int32_t refresh);
    static void outputGeometry(void* data, wl_output* output, std::int32_t x, std::int32_t y, std::int32_t physicalWidth,
                               std::int32_t physicalHeight, std::int32_t subpixel, const char* make,
                               const char* model, std::int32_t transform);
    static void outputScale(void* data, wl_output* output, std::int32_t factor);
    static void entered(void* data, wl_surface* surface, wl_output* output);
    static void configured(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                           std::uint32_t height);
    static void closed(void* data, zwlr_layer_surface_v1* layer);

    std::string purpose_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* shell_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    const Output* on_ = nullptr;  // the output the surface last entered

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    bool configured_ = false;
    bool closed_ = false;
    int width_ = 0;
    int height_ = 0;
    double centreHeight_ = 0.5;
    int margin_ = 0;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace zr::platform::wayland

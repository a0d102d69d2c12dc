/*
 * Shows pictures near the bottom of an output through a wlr layer-shell overlay surface that takes
 * no input. connect binds the compositor, shm, layer shell and every output. show maps the surface
 * on demand, places it so the picture's centre sits at a fraction of the output's logical height,
 * and copies each frame into an idle shared-memory buffer. hide removes the surface. Registry,
 * output and surface events keep the output list and the current output up to date, and these
 * drive the bottom margin.
 */
#include "platform/wayland/layer_overlay.hpp"

#include "platform/environment.hpp"
#include "platform/wayland/event_reading.hpp"

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zr::platform::wayland {
namespace {

// Buffers the compositor may hold at once: one shown, one being drawn while a
// picture fades, and a spare for a compositor that lets go late.
constexpr std::size_t kMostBuffers = 3;

// These empty handlers fill listener slots for events the overlay ignores, because libwayland
// calls whatever slot an event maps to.
void ignoreOutputDone(void*, wl_output*) {}
void ignoreOutputName(void*, wl_output*, const char*) {}
void ignoreLeft(void*, wl_surface*, wl_output*) {}

}  // namespace

std::unique_ptr<LayerOverlay> LayerOverlay::connect(std::string purpose) {
    // Without either, libwayland would try a default socket name of its own.
    if (!environmentSet("WAYLAND_DISPLAY") && !environmentSet("WAYLAND_SOCKET")) return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return nullptr;
    // The overlay lives on the heap so that its address, passed to the registry as listener data,
    // stays valid after connect returns it.
    std::unique_ptr<LayerOverlay> overlay(new LayerOverlay);
    overlay->display_ = display;
    overlay->purpose_ = std::move(purpose);
    overlay->registry_ = wl_display_get_registry(display);
    static constexpr wl_registry_listener kListener{.global = &LayerOverlay::announced,
                                                    .global_remove = &LayerOverlay::withdrawn};
    wl_registry_add_listener(overlay->registry_, &kListener, overlay.get());
    // Any early return releases the overlay through the unique_ptr, and the destructor copes with
    // members that are still null.
    if (wl_display_roundtrip(display) < 0) return nullptr;
    // A compositor below version 4 was never bound, so it fails here as well.
    if (overlay->compositor_ == nullptr || overlay->shm_ == nullptr || overlay->shell_ == nullptr) return nullptr;
    // The outputs bound in the first round trip describe themselves in the second.
    if (wl_display_roundtrip(display) < 0) return nullptr;
    return overlay;
}

LayerOverlay::~LayerOverlay() {
    hide();
    // The buffers are dropped before shm_, from which they were made, is destroyed.
    buffers_.clear();
    for (const auto& output : outputs_) wl_output_destroy(output->output);
    if (shell_ != nullptr) {
        // Bound versions older than the one that adds the destroy request can only have their
        // client-side proxy freed.
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(shell_)) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(shell_);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shell_));
    }
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

int LayerOverlay::fd() const { return wl_display_get_fd(display_); }

bool LayerOverlay::dispatch() { return dispatchWithoutWaiting(display_); }

bool LayerOverlay::show(const PixelRows& picture, double centreHeight) {
    // The layer surface's size is fixed in map, so a picture of another size, or a surface the
    // compositor closed, needs a new surface.
    if (closed_ || (layer_ != nullptr && (picture.width != width_ || picture.height != height_))) hide();
    // This is stored before map, because map's bottomMargin reads it.
    centreHeight_ = centreHeight;
    if (layer_ == nullptr && !map(picture.width, picture.height)) {
        hide();
        return false;
    }
    placeOnOutput();
    ShmBuffer* buffer = freeBuffer(picture.width, picture.height);
    // The compositor still holds every buffer: this frame is left out, the next one comes.
    if (buffer == nullptr) return true;
    // Four bytes per pixel, so a 300-pixel row copies 1200 bytes. Source rows step by stride
    // bytes, so any padding after each row is left behind.
    const auto rowBytes = static_cast<std::size_t>(picture.width) * 4;
    for (int row = 0; row < picture.height; ++row)
        std::memcpy(buffer->pixels() + static_cast<std::ptrdiff_t>(row) * picture.width,
                    reinterpret_cast<const unsigned char*>(picture.pixels) + static_cast<std::ptrdiff_t>(row) * picture.stride,
                    rowBytes);
    wl_surface_attach(surface_, buffer->buffer(), 0, 0);
    // lend marks the buffer as held by the compositor, so freeBuffer passes over it while busy()
    // reports it.
    buffer->lend();
    wl_surface_damage_buffer(surface_, 0, 0, picture.width, picture.height);
    wl_surface_commit(surface_);
    // EAGAIN means the socket is full; the requests stay queued and leave with a later flush, so
    // it still counts as shown.
    return wl_display_flush(display_) >= 0 || errno == EAGAIN;
}

void LayerOverlay::hide() {
    // The layer surface goes before the wl_surface it was made from.
    if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    layer_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    // Both flags are reset so the next map waits for a fresh configure.
    closed_ = false;
    // The flush makes the surface vanish now, instead of with whatever request comes next.
    if (display_ != nullptr) wl_display_flush(display_);
}

// The first commit carries no buffer: the compositor answers it with the
// configure that has to be acknowledged before a buffer may follow.
bool LayerOverlay::map(int width, int height) {
    surface_ = wl_compositor_create_surface(compositor_);
    static constexpr wl_surface_listener kSurfaceListener{.enter = &LayerOverlay::entered, .leave = &ignoreLeft};
    wl_surface_add_listener(surface_, &kSurfaceListener, this);
    // An empty input region lets pointer input pass through to whatever lies beneath.
    wl_region* nowhere = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, nowhere);
    wl_region_destroy(nowhere);
    // No output is given, so the compositor chooses one; entered reports which one it chose.
    layer_ = zwlr_layer_shell_v1_get_layer_surface(shell_, surface_, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                   purpose_.c_str());
    static constexpr zwlr_layer_surface_v1_listener kLayerListener{.configure = &LayerOverlay::configured,
                                                                   .closed = &LayerOverlay::closed};
    zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
    // The size is stored before bottomMargin, because the margin is computed from height_.
    width_ = width;
    height_ = height;
    zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
    // An exclusive zone of -1 reserves no space, and it places the surface without regard to the
    // zones of other surfaces such as panels.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // Before any enter event the first known output stands in, and entered corrects the margin
    // later.
    margin_ = bottomMargin();
    zwlr_layer_surface_v1_set_margin(layer_, 0, 0, margin_, 0);
    wl_surface_commit(surface_);
    // A failed round trip returns false, and show then hides the half-made surface.
    while (!configured_ && !closed_)
        if (wl_display_roundtrip(display_) < 0) return false;
    return configured_ && !closed_;
}

void LayerOverlay::placeOnOutput() {
    const int margin = bottomMargin();
    // set_margin is only sent on a change, and it takes effect with the next commit.
    if (layer_ == nullptr || margin == margin_) return;
    margin_ = margin;
    zwlr_layer_surface_v1_set_margin(layer_, 0, 0, margin_, 0);
}

// Returns the gap below the picture so its centre lands at centreHeight_ of the logical height,
// measured from the top. With a height of 1080, centreHeight_ 0.25 and a 100-pixel picture, the
// gap is 1080*0.75-50 = 760. A negative result is clamped to 0.
int LayerOverlay::bottomMargin() const {
    const Output* output = on_ != nullptr ? on_ : outputs_.empty() ? nullptr : outputs_.front().get();
    if (output == nullptr || output->logicalHeight() <= 0) return 0;
    const double fromBottom = output->logicalHeight() * (1.0 - centreHeight_) - height_ / 2.0;
    return std::max(0, static_cast<int>(std::lround(fromBottom)));
}

ShmBuffer* LayerOverlay::freeBuffer(int width, int height) {
    // Idle buffers of the wrong size are dropped. Busy ones stay until the compositor releases
    // them, and they still count toward kMostBuffers, so after a resize a frame can be skipped.
    std::erase_if(buffers_, [&](const auto& buffer) {
        return !buffer->busy() && (buffer->width() != width || buffer->height() != height);
    });
    for (const auto& buffer : buffers_)
        if (!buffer->busy()) return buffer.get();
    if (buffers_.size() >= kMostBuffers) return nullptr;
    auto buffer = ShmBuffer::create(shm_, width, height);
    if (!buffer) return nullptr;
    buffers_.push_back(std::move(buffer));
    return buffers_.back().get();
}

void LayerOverlay::forget(std::uint32_t name) {
    const auto gone = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->name == name; });
    if (gone == outputs_.end()) return;
    // Clearing on_ keeps bottomMargin from reading an output that is about to be destroyed.
    if (on_ == gone->get()) on_ = nullptr;
    wl_output_destroy((*gone)->output);
    outputs_.erase(gone);
}

void LayerOverlay::announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                             std::uint32_t version) {
    auto& self = *static_cast<LayerOverlay*>(data);
    const std::string_view kind(interface);
    const auto bind = [&](const wl_interface& type, std::uint32_t newest) {
        // Binds the lower of the offered version and the newest this code handles.
        return wl_registry_bind(registry, name, &type, std::min(version, newest));
    };
    // Only the first compositor, shm and layer shell are bound; every output is bound.
    if (kind == wl_compositor_interface.name && self.compositor_ == nullptr) {
        // Version 4 brings damage in buffer coordinates.
        if (version >= 4) self.compositor_ = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
    } else if (kind == wl_shm_interface.name && self.shm_ == nullptr) {
        self.shm_ = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
    } else if (kind == zwlr_layer_shell_v1_interface.name && self.shell_ == nullptr) {
        self.shell_ = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 4));
    } else if (kind == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->name = name;
        // Version 2 brings geometry, mode, scale and done; name and description are later events,
        // so they never arrive on this binding.
        output->output = static_cast<wl_output*>(bind(wl_output_interface, 2));
        static constexpr wl_output_listener kListener{.geometry = &LayerOverlay::outputGeometry,
                                                      .mode = &LayerOverlay::outputMode,
                                                      .done = &ignoreOutputDone,
                                                      .scale = &LayerOverlay::outputScale,
                                                      .name = &ignoreOutputName,
                                                      .description = &ignoreOutputName};
        // The Output is its own listener data, and the unique_ptr keeps its address fixed when
        // outputs_ grows.
        wl_output_add_listener(output->output, &kListener, output.get());
        self.outputs_.push_back(std::move(output));
    }
}

void LayerOverlay::withdrawn(void* data, wl_registry*, std::uint32_t name) {
    static_cast<LayerOverlay*>(data)->forget(name);
}

void LayerOverlay::outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                              std::int32_t) {
    // Only the current mode updates the size; other listed modes are ignored.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto& output = *static_cast<Output*>(data);
    output.width = width;
    output.height = height;
}

void LayerOverlay::outputGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t, const char*, const char*, std::int32_t transform) {
    // Odd transform values are the quarter turns (90 and 270, flipped or not), which swap the
    // output's width and height.
    static_cast<Output*>(data)->turned = transform % 2 == 1;
}

void LayerOverlay::outputScale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->scale = factor;
}

// Makes the output that the surface entered the current one and moves the picture to its place
// there.
void LayerOverlay::entered(void* data, wl_surface*, wl_output* output) {
    auto& self = *static_cast<LayerOverlay*>(data);
    for (const auto& known : self.outputs_)
        if (known->output == output) self.on_ = known.get();
    const int before = self.margin_;
    self.placeOnOutput();
    // On an output of another height than guessed: moved to its place there.
    if (self.margin_ != before && self.configured_) wl_surface_commit(self.surface_);
}

void LayerOverlay::configured(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
                              std::uint32_t) {
    // The configure is acknowledged at once with no resize, because map already fixed the size.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    static_cast<LayerOverlay*>(data)->configured_ = true;
}

// show sees the flag, hides the surface and maps a new one on its next call.
void LayerOverlay::closed(void* data, zwlr_layer_surface_v1*) { static_cast<LayerOverlay*>(data)->closed_ = true; }

}  // namespace zr::platform::wayland

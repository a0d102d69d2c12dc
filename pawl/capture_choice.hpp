#pragma once

#include "pawl/capture_source.hpp"
#include "pawl/pawl.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::pawl {

// Where the hook runs.
struct CaptureSetting {
    std::string_view forced;      // ZR440_PAWL_SOURCE: "x11", "evdev", "focus", or empty
    bool waylandSession = false;  // an X server there sees only the keys of its own clients
    bool waylandWindows = false;  // the program's windows are Wayland windows, not XWayland ones
};

// The sources to try, in order: the one that ZR440_PAWL_SOURCE names, then
// the keys typed into the program's windows; otherwise XInput2 raw events
// unless the session is a Wayland one, then the readable evdev keyboards,
// then the keys typed into the program's windows.
std::vector<SourceKind> sourceOrder(const CaptureSetting& setting);

using SourceOpener = std::function<std::unique_ptr<CaptureSource>(SourceKind)>;

// The first source of the order that runs, with those that could not before it.
struct CaptureChoice {
    std::unique_ptr<CaptureSource> source;
    std::optional<SourceKind> used;
    std::vector<SourceKind> unavailable;
};

// X11 cannot serve Wayland windows: an X server never sees the keys typed
// into them, so it counts as unavailable there without being opened.
CaptureChoice chooseCapture(const CaptureSetting& setting, const SourceOpener& open);

CaptureStatus captureStatus(const CaptureSetting& setting, const CaptureChoice& choice);

// The line for standard error that says which sources could not work and
// what is used instead; empty when the usual source runs.
std::string captureNotice(const CaptureSetting& setting, const CaptureChoice& choice);

}  // namespace zr::pawl

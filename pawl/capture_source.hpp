#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace zr::pawl {

// Receives each key transition once: the Linux key code and whether the key
// went down (a repeat of a held key counts as going down again). Called on
// whatever thread the source reads on.
using KeySink = std::function<void(int linuxKey, bool pressed)>;

// A running source of key transitions; destroying it stops it and joins any
// thread it started.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
};

enum class SourceKind { X11, Evdev, Focus };

// The sources to try, in order: the one named by `forced` ("x11", "evdev" or
// "focus") alone; otherwise XInput2 raw events unless the session is a
// Wayland one (where an X server sees only its own clients' keys), then the
// readable evdev keyboards, then the keys typed into the program's windows.
std::vector<SourceKind> sourceOrder(std::string_view forced, bool waylandSession);

// Each gives nothing when its source cannot run here.
std::unique_ptr<CaptureSource> openX11Capture(KeySink sink);
std::unique_ptr<CaptureSource> openEvdevCapture(KeySink sink);
// Must be called on the Qt loop's thread; the sink is called there too.
std::unique_ptr<CaptureSource> openFocusCapture(KeySink sink);

// The first source of `order` that runs.
std::unique_ptr<CaptureSource> openCapture(const std::vector<SourceKind>& order, const KeySink& sink);

}  // namespace zr::pawl

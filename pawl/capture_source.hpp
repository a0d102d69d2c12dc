#pragma once

#include <functional>
#include <memory>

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

// Each gives nothing when its source cannot run here.
std::unique_ptr<CaptureSource> openX11Capture(KeySink sink);
std::unique_ptr<CaptureSource> openEvdevCapture(KeySink sink);
// Must be called on the Qt loop's thread; the sink is called there too.
std::unique_ptr<CaptureSource> openFocusCapture(KeySink sink);

// The source of that kind feeding `sink`; nothing when it cannot run here.
std::unique_ptr<CaptureSource> openSource(SourceKind kind, const KeySink& sink);

}  // namespace zr::pawl

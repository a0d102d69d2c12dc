#include "pawl/capture_choice.hpp"

namespace zr::pawl {
namespace {

std::optional<SourceKind> namedSource(std::string_view name) {
    if (name == "x11") return SourceKind::X11;
    if (name == "evdev") return SourceKind::Evdev;
    if (name == "focus") return SourceKind::Focus;
    return std::nullopt;
}

std::string_view sourceName(SourceKind kind) {
    switch (kind) {
        case SourceKind::X11: return "x11";
        case SourceKind::Evdev: return "evdev";
        case SourceKind::Focus: return "focus";
    }
    return {};
}

std::string whyUnavailable(SourceKind kind, const CaptureSetting& setting) {
    switch (kind) {
        case SourceKind::X11:
            return setting.waylandWindows ? "an X server sees no key typed into Wayland windows"
                                          : "no X server with XInput 2 is reachable";
        case SourceKind::Evdev:
            return "no keyboard under /dev/input is readable (members of the input group may read them)";
        case SourceKind::Focus: return "the program runs no Qt loop";
    }
    return {};
}

std::string whatIsUsed(const std::optional<SourceKind>& used) {
    if (!used) return "no key will arrive";
    switch (*used) {
        case SourceKind::X11: return "reading the X server's raw key events";
        case SourceKind::Evdev: return "reading the keyboards under /dev/input";
        case SourceKind::Focus: return "taking only the keys typed into the program's own windows";
    }
    return {};
}

}  // namespace

std::vector<SourceKind> sourceOrder(const CaptureSetting& setting) {
    if (const std::optional<SourceKind> forced = namedSource(setting.forced)) {
        if (*forced == SourceKind::Focus) return {SourceKind::Focus};
        return {*forced, SourceKind::Focus};
    }
    if (setting.waylandSession) return {SourceKind::Evdev, SourceKind::Focus};
    return {SourceKind::X11, SourceKind::Evdev, SourceKind::Focus};
}

CaptureChoice chooseCapture(const CaptureSetting& setting, const SourceOpener& open) {
    CaptureChoice choice;
    for (const SourceKind kind : sourceOrder(setting)) {
        if (!(kind == SourceKind::X11 && setting.waylandWindows)) choice.source = open(kind);
        if (choice.source) {
            choice.used = kind;
            break;
        }
        choice.unavailable.push_back(kind);
    }
    return choice;
}

CaptureStatus captureStatus(const CaptureSetting& setting, const CaptureChoice& choice) {
    if (!choice.used) return kCaptureNone;
    if (*choice.used != SourceKind::Focus) return kCaptureEveryWindow;
    const std::optional<SourceKind> forced = namedSource(setting.forced);
    if (forced == SourceKind::Focus) return kCaptureFocusChosen;
    return forced ? kCaptureForcedFailed : kCaptureFocusOnly;
}

std::string captureNotice(const CaptureSetting& setting, const CaptureChoice& choice) {
    const std::optional<SourceKind> forced = namedSource(setting.forced);
    std::vector<std::string> parts;
    if (!setting.forced.empty() && !forced)
        parts.push_back("ZR440_PAWL_SOURCE=" + std::string(setting.forced) + " names no source (x11, evdev or focus)");
    for (const SourceKind kind : choice.unavailable) {
        const std::string reason = whyUnavailable(kind, setting);
        if (kind == forced) {
            parts.push_back("ZR440_PAWL_SOURCE=" + std::string(sourceName(kind)) + " cannot work: " + reason);
        } else {
            parts.push_back(reason);
        }
    }
    if (parts.empty()) return {};
    std::string line = "Pawl: ";
    for (const std::string& part : parts) line += part + "; ";
    return line + whatIsUsed(choice.used) + "\n";
}

}  // namespace zr::pawl

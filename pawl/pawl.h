#pragma once

// The keyboard-hook library "Pawl.so" of the program folder. While a hook is
// installed and enabled it reports every key press and release to the
// installed window as message 1034: wParam bits 0-7 the Windows virtual key,
// bits 16-23 the set-1 scan code; lParam 0 for a press, 1 for a press of an
// extended (E0) key, 128 and 129 for the releases. A held key repeats its
// press. The window is the receiving QObject; every entry point is called on
// the thread that runs the program's Qt loop and answers 1 on success.
//
// Beyond the five hook operations, capturestatus tells the receiver what the
// installed hook listens to, so that it can tell the user when keys arrive
// only from the program's own windows. A caller that does not resolve it
// loses nothing else.

#ifdef __cplusplus
extern "C" {
#endif

int installhook(void* window);
int removehook(void);
int installmousehook(void* window);
int removemousehook(void);
int enablehook(int enable);
int capturestatus(void);

#ifdef __cplusplus
}

#include <cstdint>

namespace zr::pawl {

inline constexpr std::uint32_t kKeystroke = 1034;

inline constexpr std::int64_t kPress = 0;
inline constexpr std::int64_t kExtendedFlag = 1;
inline constexpr std::int64_t kReleaseFlag = 128;

// The mouse's messages that share the keystroke's wParam; receivers ignore them.
inline constexpr std::int64_t kMouseMessages[] = {513, 514, 516, 517, 519, 520};

// What capturestatus answers.
enum CaptureStatus : int {
    kCaptureNone = 0,         // no hook installed, or no source works
    kCaptureEveryWindow = 1,  // keys typed into any window
    kCaptureFocusOnly = 2,    // only keys typed into the program's windows: nothing else works here
    kCaptureForcedFailed = 3, // the same, because the source that ZR440_PAWL_SOURCE names cannot work
    kCaptureFocusChosen = 4,  // only keys typed into the program's windows, as ZR440_PAWL_SOURCE asks
};

inline constexpr std::int64_t keystrokeWParam(int virtualKey, int scanCode) {
    return (static_cast<std::int64_t>(scanCode & 0xFF) << 16) | (virtualKey & 0xFF);
}

}  // namespace zr::pawl
#endif

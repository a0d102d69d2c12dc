#pragma once

// The keyboard-hook library "Pawl.so" of the program folder. While a hook is
// installed and enabled it reports every key press and release to the
// installed window as message 1034: wParam bits 0-7 the Windows virtual key,
// bits 16-23 the set-1 scan code; lParam 0 for a press, 1 for a press of an
// extended (E0) key, 128 and 129 for the releases. A held key repeats its
// press. The window is the receiving QObject; every entry point is called on
// the thread that runs the program's Qt loop and answers 1 on success.

#ifdef __cplusplus
extern "C" {
#endif

int installhook(void* window);
int removehook(void);
int installmousehook(void* window);
int removemousehook(void);
int enablehook(int enable);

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

inline constexpr std::int64_t keystrokeWParam(int virtualKey, int scanCode) {
    return (static_cast<std::int64_t>(scanCode & 0xFF) << 16) | (virtualKey & 0xFF);
}

}  // namespace zr::pawl
#endif

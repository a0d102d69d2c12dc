#pragma once

#include <cstdint>
#include <string_view>

// Every name and number by which the programs of the system find and signal
// one another. Receivers decide what a message does; the numbers never change.
namespace zr::names {

inline constexpr std::string_view kTitleHid = "ZR440_Hid";
inline constexpr std::string_view kTitleConfig = "ZR440 Gaming Keyboard";
inline constexpr std::string_view kTitleProgress = "ZR440_PROGRESS";
inline constexpr std::string_view kTitleLantern = "ZR440 Lantern";
inline constexpr std::string_view kTitleOsd = "ZR440_OSD_PNG";
inline constexpr std::string_view kTitleSwitch = "ZR440_SWITCH";
inline constexpr std::string_view kTitleMacro = "ZR440_MACRO";
inline constexpr std::string_view kTitleWarning = "ZR440_WARNING";

inline constexpr std::string_view kAllTitles[] = {kTitleHid,    kTitleConfig, kTitleProgress, kTitleLantern,
                                                  kTitleOsd,    kTitleSwitch, kTitleMacro,    kTitleWarning};

inline constexpr std::string_view kMutexHid = "ZR440_GamingKeyboard";
inline constexpr std::string_view kMutexConfig = "ZR440_GamingKeyboard_configure";
inline constexpr std::string_view kMutexLantern = "ZR440_GamingKeyboard_Lantern";

inline constexpr std::string_view kExeHid = "Hid";
inline constexpr std::string_view kExeConfig = "Config";
inline constexpr std::string_view kExeLantern = "lantern";
inline constexpr std::string_view kExeOsd = "OSD_PNG";
inline constexpr std::string_view kExePawl = "Pawl.so";

// The desktop entries the programs are installed under: docks, task
// switchers and trays match a window to its icon and name by them.
inline constexpr std::string_view kDesktopEntryConfig = "org.zr440.Config";
inline constexpr std::string_view kDesktopEntryLantern = "org.zr440.Lantern";
// The product as the desktop names it (the tray item's id and title).
inline constexpr std::string_view kProductName = "ZR440 Gaming Keyboard";

}  // namespace zr::names

namespace zr::msg {

inline constexpr std::uint32_t kClose = 16;     // WM_CLOSE
inline constexpr std::uint32_t kCopyData = 74;  // WM_COPYDATA
// WM_SYSCOMMAND with SC_RESTORE: another program asks a titled window to come
// back from the task bar and to the front (the tray's "open" on a running Config).
inline constexpr std::uint32_t kSysCommand = 274;
inline constexpr std::int64_t kRestore = 0xF120;
// WM_COPYDATA tag of the same request on a Wayland desktop: the block is the
// xdg-activation token (UTF-8, no terminator) that lets the window take the
// front, which the compositor grants only with one.
inline constexpr std::uint64_t kRestoreWithToken = 0x5A52'4154;

inline constexpr std::uint32_t kDownload = 1274;  // Config -> Hid
inline constexpr std::uint32_t kUpload = 1275;    // Config -> Hid request; Hid -> Config reply
// The session's own programs (lantern, zr440ctl) -> Hid: lParam profile 0..2.
// Handled as the keyboard's own profile key, after the keyboard is told.
inline constexpr std::uint32_t kSwitchProfile = 1278;
// Inside Hid, between its device callbacks and its window.
inline constexpr std::uint32_t kReadDone = 1276;       // wParam kind, lParam index * 65536 + profile
inline constexpr std::uint32_t kDevicePresence = 1277;  // lParam 1 arrived, 0 gone
inline constexpr std::uint32_t kDeviceNotice = 1282;    // from the device library
inline constexpr std::uint32_t kKeyboardEvent = 2924;   // wParam event code
inline constexpr std::uint32_t kModeChanged = 2925;
inline constexpr std::uint32_t kProfileChanged = 2926;
inline constexpr std::uint32_t kLevelChanged = 2927;
inline constexpr std::uint32_t kLightModeChanged = 2928;
inline constexpr std::uint32_t kProgress = 2945;
inline constexpr std::uint32_t kTrayNotify = 2025;  // inside Lantern

// wParam of kUpload sent by Hid to Config.
inline constexpr std::int64_t kUploadEnded = 0;
inline constexpr std::int64_t kUploadModeAndProfile = 1;
inline constexpr std::int64_t kUploadPatternRecorded = 4;

// lParam of the end of a transfer (kUpload with kUploadEnded to Config, and
// kClose to the progress window): whether it reached the keyboard whole. The
// configuration program closes its box whatever it says; a script that
// applies or loads learns from it whether to trust the result.
inline constexpr std::int64_t kTransferWhole = 0;
// The keyboard stopped answering a read; nothing was stored.
inline constexpr std::int64_t kTransferUnanswered = 1;
// The keyboard was not there for the whole transfer: it left, or left and
// came back, however briefly.
inline constexpr std::int64_t kTransferInterrupted = 2;

// The copy-data block sent to the on-screen display: a zero-terminated path
// of at most 256 UTF-16 code units.
inline constexpr std::uint32_t kOsdPathUnits = 256;
inline constexpr std::uint32_t kOsdBlockBytes = kOsdPathUnits * 2;

}  // namespace zr::msg

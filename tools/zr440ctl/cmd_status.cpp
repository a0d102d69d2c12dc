/*
 * Reports the suite's state: runStatus gathers a Status from the settings file, from which titles
 * are held, and from the DevicePlug value, then prints it as aligned text or one JSON object. The
 * exit code follows the keyboard field: 8 without the service, 9 without the keyboard, 0
 * otherwise, so scripts can test it without parsing the output.
 */
#include "core/file_update.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace zr::ctl {

namespace {

struct Status {
    std::string settingsFile;
    bool serviceRunning = false;
    bool keyboardConnected = false;
    // Set when "DevicePlug" reads 0 because the service could not write the file.
    std::string unwritableReason;
    // Counts from 1, as shown to the user.
    int profile = 1;
    bool gameMode = false;
    bool settingsOpen = false;
    bool trayShown = false;
    bool displayRunning = false;
    bool transferRunning = false;
};

const char* yesNo(bool value) { return value ? "true" : "false"; }

void printJson(const Status& s) {
    // The keyboard is unknown both without the service and when the settings file cannot be
    // written, because in either case DevicePlug cannot be relied on.
    const char* keyboard = !s.serviceRunning || !s.unwritableReason.empty() ? "unknown"
                           : s.keyboardConnected                          ? "connected"
                                                                          : "not connected";
    std::cout << "{\"settings_file\": " << jsonString(s.settingsFile)
              << ", \"service\": " << (s.serviceRunning ? "\"running\"" : "\"not running\"")
              << ", \"keyboard\": \"" << keyboard << "\", \"profile\": " << s.profile
              << ", \"mode\": " << (s.gameMode ? "\"game\"" : "\"normal\"")
              << ", \"settings_window_open\": " << yesNo(s.settingsOpen) << ", \"tray_icon_shown\": " << yesNo(s.trayShown)
              << ", \"on_screen_display_running\": " << yesNo(s.displayRunning)
              << ", \"transfer_running\": " << yesNo(s.transferRunning);
    // The error key appears only when a reason was found, so readers of the JSON must treat it as
    // optional.
    if (!s.unwritableReason.empty()) std::cout << ", \"settings_file_error\": " << jsonString(s.unwritableReason);
    std::cout << "}\n";
}

void printText(const Status& s) {
    std::cout << "settings file:     " << s.settingsFile << "\n";
    std::cout << "device service:    " << (s.serviceRunning ? "running" : "not running") << "\n";
    // Only a running service keeps "DevicePlug" true; one that died leaves
    // whatever it wrote last.
    std::cout << "keyboard:          "
              << (!s.serviceRunning ? "unknown (the device service is not running)"
                  : !s.unwritableReason.empty()
                      ? "unknown (the settings file cannot be written: " + s.settingsFile + ": " + s.unwritableReason + ")"
                  : s.keyboardConnected ? "connected"
                                        : "not connected")
              << "\n";
    std::cout << "profile:           " << s.profile << "\n";
    std::cout << "mode:              " << (s.gameMode ? "game" : "normal") << "\n";
    std::cout << "settings window:   " << (s.settingsOpen ? "open" : "closed") << "\n";
    std::cout << "tray icon:         " << (s.trayShown ? "shown" : "not shown") << "\n";
    std::cout << "on-screen display: " << (s.displayRunning ? "running" : "not running") << "\n";
    // The transfer line appears only while a transfer runs, unlike the JSON field, which is always
    // written.
    if (s.transferRunning) std::cout << "transfer:          running\n";
}

}  // namespace

int runStatus(Args args) {
    // --json is the only argument accepted, and only on its own; "status --json x" is a usage
    // error.
    const bool json = args.size() == 1 && args[0] == "--json";
    if (!args.empty() && !json) return usage(findCommand("status"));
    const auto settings = platform::settingsFile();
    int exitCode = kOk;
    const auto record = std::make_unique<ConfigRecord>();
    // The settings file is read first, so an unreadable one reports kNoFile before the runtime
    // folder is checked.
    if (!readSettings(*record, exitCode)) return exitCode;
    if (!platform::runtimeFolder()) return fail(kNoRuntime, "the runtime folder is missing or not private");

    Status status;
    status.settingsFile = settings.string();
    status.serviceRunning = platform::titlePresent(names::kTitleHid);
    // Without the service, DevicePlug is not read at all, since a service that died leaves its
    // last value behind.
    status.keyboardConnected = status.serviceRunning && readDevicePlug(settings) == 1;
    if (status.serviceRunning && !status.keyboardConnected) {
        // The service could not write "DevicePlug" 1 into a file nobody can write.
        if (const FileResult writable = checkUpdatable(settings); !writable) status.unwritableReason = writable.reason();
    }
    // groupId counts from 0; groupId 2 is shown as profile 3.
    status.profile = int(record->groupId) + 1;
    // keyboardMode 1 is game mode; any other value shows as normal.
    status.gameMode = record->keyboardMode == 1;
    status.settingsOpen = platform::titlePresent(names::kTitleConfig);
    status.trayShown = platform::titlePresent(names::kTitleLantern);
    status.displayRunning = platform::titlePresent(names::kTitleOsd);
    status.transferRunning = platform::titlePresent(names::kTitleProgress);
    if (json) printJson(status);
    else printText(status);
    // The report is printed in full before the exit code tells the result.
    if (!status.serviceRunning) return kNoService;
    return status.keyboardConnected ? kOk : kNoKeyboard;
}

}  // namespace zr::ctl

#include "core/file_update.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <iostream>
#include <memory>

namespace zr::ctl {

int runStatus(Args args) {
    if (!args.empty()) return usage(findCommand("status"));
    const auto settings = platform::settingsFile();
    int exitCode = kOk;
    const auto record = std::make_unique<ConfigRecord>();
    if (!readSettings(*record, exitCode)) return exitCode;
    std::cout << "settings file: " << settings.string() << "\n";
    if (!platform::runtimeFolder()) return fail(kNoRuntime, "the runtime folder is missing or not private");
    // Only a running service keeps "DevicePlug" true; one that died leaves
    // whatever it wrote last.
    if (!platform::titlePresent(names::kTitleHid)) {
        std::cout << "keyboard:      unknown (the device service is not running)\n";
    } else if (readDevicePlug(settings) == 1) {
        std::cout << "keyboard:      connected\n";
    } else if (const FileResult writable = checkUpdatable(settings); !writable) {
        // The service could not write "DevicePlug" 1 into it either.
        std::cout << "keyboard:      unknown (the settings file cannot be written: " << settings.string() << ": "
                  << writable.reason() << ")\n";
    } else {
        std::cout << "keyboard:      not connected\n";
    }
    std::cout << "profile:       " << int(record->groupId) + 1 << "\n";
    std::cout << "mode:          " << (record->keyboardMode == 1 ? "game" : "normal") << "\n";
    std::cout << "windows:\n";
    for (std::string_view title : names::kAllTitles) {
        std::cout << "  " << (platform::titlePresent(title) ? "present  " : "absent   ") << '"' << title << "\"\n";
    }
    return kOk;
}

}  // namespace zr::ctl

#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <iostream>

namespace zr::ctl {

int runStatus(Args args) {
    if (!args.empty()) return usage(findCommand("status"));
    const auto settings = platform::settingsFile();
    const ConfigRecord record = importConfiguration(settings);
    std::cout << "settings file: " << settings.string() << "\n";
    std::cout << "keyboard:      " << (readDevicePlug(settings) == 1 ? "connected" : "not connected") << "\n";
    std::cout << "profile:       " << int(record.groupId) + 1 << "\n";
    std::cout << "mode:          " << (record.keyboardMode == 1 ? "game" : "normal") << "\n";
    if (!platform::runtimeFolder()) return fail(kNoRuntime, "the runtime folder is missing or not private");
    std::cout << "windows:\n";
    for (std::string_view title : names::kAllTitles) {
        std::cout << "  " << (platform::titlePresent(title) ? "present  " : "absent   ") << '"' << title << "\"\n";
    }
    return kOk;
}

}  // namespace zr::ctl

#pragma once

#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zr::bench {

// Data and runtime folders of their own, the keyboard connected, and a tray
// title held so that the configuration program starts nothing.
struct ProgramRig {
    ProgramRig() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("ZR440_DEBUG", "1", 1);
        connected = static_cast<bool>(writeDevicePlug(platform::settingsFile(), 1));
        lantern = platform::Endpoint::bind(names::kTitleLantern);
    }
    test::TempEnvironment environment;
    bool connected = false;
    std::optional<platform::Endpoint> lantern;
};

// Starts Config and reads its output until the first frame is painted.
inline std::unique_ptr<test::Process> startConfig(const std::filesystem::path& binFolder) {
    auto config = std::make_unique<test::Process>(binFolder / "Config", std::vector<std::string>{}, false, true);
    while (true) {
        const std::string line = config->readLine();
        if (line.empty() || line.find("first frame painted") != std::string::npos) break;
    }
    return config;
}

inline void stopConfig(test::Process& config) {
    platform::post(names::kTitleConfig, msg::kClose);
    config.wait();
}

}  // namespace zr::bench

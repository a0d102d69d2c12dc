#pragma once

#include <filesystem>
#include <optional>

namespace zr::platform {

// The folder of the running executable, where every program and resource lives.
std::filesystem::path programFolder();

// $XDG_CONFIG_HOME (or ~/.config) + "/Vorn/ZR440/", created when missing.
std::filesystem::path dataFolder();
std::filesystem::path settingsFile();

// $XDG_RUNTIME_DIR/zr440/ (or /tmp/zr440-<uid>/), created with mode 0700.
// Nothing when it cannot be created or belongs to someone else or is open to
// others: titles and locks there would not be private to this user.
[[nodiscard]] std::optional<std::filesystem::path> runtimeFolder();

// A program-folder path written the Windows way ("Skins\Menu\x.bmp"):
// backslashes become slashes, and a component that does not exist as written
// is matched without regard to case.
std::filesystem::path resolveProgramPath(std::string_view windowsPath);
std::filesystem::path resolveProgramPath(const std::filesystem::path& base, std::string_view windowsPath);

}  // namespace zr::platform

/*
 * Finds this program's folders: the executable's own folder, a configuration folder under the XDG
 * config home, and a private runtime folder checked for owner and mode. Environment paths count
 * only when absolute, otherwise a fallback is used. It also maps Windows-style relative paths onto
 * the file system, matching missing components without regard to case.
 */
#include "platform/folders.hpp"

#include "core/settings_file.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace zr::platform {
namespace {

std::optional<std::filesystem::path> absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // A relative or empty value is ignored, so HOME=foo falls back to the password entry.
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path homeFolder() {
    if (auto home = absoluteEnv("HOME")) return *home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/tmp";
}

// Creates each missing folder of `path` in turn; a file in the way is an error.
bool makeFolders(const std::filesystem::path& path, std::filesystem::perms mode) {
    std::error_code ec;
    std::filesystem::path partial;
    // Iterating /a/b yields "/", "a", "b", so the partial path grows through /, /a and /a/b.
    for (const auto& part : path) {
        partial /= part;
        if (std::filesystem::is_directory(partial, ec)) continue;
        // create_directory gives false when the entry exists; the second check tells a folder made
        // meanwhile from a file in the way.
        if (!std::filesystem::create_directory(partial, ec) && !std::filesystem::is_directory(partial, ec)) return false;
        // Permissions are only reached for folders that were not already there at the check above.
        std::filesystem::permissions(partial, mode, ec);
    }
    return true;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast keeps tolower defined for bytes above 127; comparison stays byte by byte.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::filesystem::path programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc/self/exe the working directory stands in.
    if (ec) return std::filesystem::current_path(ec) / "";
    return exe.parent_path() / "";
}

std::filesystem::path dataFolder() {
    const auto base = absoluteEnv("XDG_CONFIG_HOME").value_or(homeFolder() / ".config");
    const auto folder = base / "Vorn" / "ZR440";
    makeFolders(folder, std::filesystem::perms::owner_all);
    return folder / "";
}

std::filesystem::path settingsFile() { return dataFolder() / std::string(kSettingsFileName); }

std::optional<std::filesystem::path> runtimeFolder() {
    std::filesystem::path folder;
    if (auto runtime = absoluteEnv("XDG_RUNTIME_DIR")) {
        folder = *runtime / "zr440";
    } else {
        // The user id in the name keeps users from sharing one /tmp folder.
        folder = "/tmp/zr440-" + std::to_string(::getuid());
    }
    // A first mkdir failing with a missing parent, for example, makes the parents and tries once
    // more.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (!makeFolders(folder.parent_path(), std::filesystem::perms::owner_all) ||
            ::mkdir(folder.c_str(), 0700) != 0)
            return std::nullopt;
    }
    struct stat st {};
    // Any group or other bit refuses the folder, so mode 0755 gives nothing.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return std::nullopt;
    return folder / "";
}

std::filesystem::path resolveProgramPath(std::string_view windowsPath) {
    return resolveProgramPath(programFolder(), windowsPath);
}

std::filesystem::path resolveProgramPath(const std::filesystem::path& base, std::string_view windowsPath) {
    std::string relative(windowsPath);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    std::filesystem::path resolved = base;
    std::error_code ec;
    for (const auto& part : std::filesystem::path(relative)) {
        // Skipping the root keeps "\Skins" under base instead of at the file system root.
        if (part.empty() || part == "/") continue;
        std::filesystem::path candidate = resolved / part;
        // Only a component missing as written is searched for; the first case-insensitive match in
        // directory order wins, and with none the name stays as written.
        if (!std::filesystem::exists(candidate, ec) && std::filesystem::is_directory(resolved, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(resolved, ec)) {
                if (equalsIgnoringCase(entry.path().filename().string(), part.string())) {
                    candidate = entry.path();
                    break;
                }
            }
        }
        resolved = candidate;
    }
    // Keeps a trailing separator, so "Skins\" resolves to base/Skins/.
    if (!relative.empty() && relative.back() == '/') resolved /= "";
    return resolved;
}

}  // namespace zr::platform

#pragma once

#include "support/process.hpp"
#include "support/temp_folder.hpp"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zr::test {

// A window of the session as sway's tree shows it. Layer-shell surfaces (the
// bar, overlays) are not windows of the tree and never appear here.
struct SessionWindow {
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };
    std::string appId;        // Wayland clients; empty under XWayland
    std::string windowClass;  // XWayland clients; empty for Wayland clients
    std::string title;
    std::string shell;  // "xdg_shell" or "xwayland"
    pid_t pid = 0;
    Rect rect;  // the window's own content on the output, without border and title bar
    bool floating = false;
    bool focused = false;
    bool visible = false;
};

// A headless sway session for one test, as a user's desktop has it: one output
// of a fixed size, XWayland, a private D-Bus session bus and swaybar with its
// tray, which is both the StatusNotifierWatcher and the host on that bus.
// sway refuses to run as root, so under root the whole session and every
// program started in it run as the user `nobody`, while the test itself stays
// root: the folders of `environment`, the suite's data and runtime folders
// among them, are handed to that user at start, and files the test writes for
// the programs later need handOver(). In the test, platform::runtimeFolder()
// then refuses the user's folder (it is not root's): take runtimeFolder() /
// "zr440". The session bus admits only its own user: reach it through run().
class WaylandSession {
public:
    struct Options {
        int width = 1280;
        int height = 800;
        std::string keyboardLayout = "us";  // the keymap that the session's keyboard sends
    };

    explicit WaylandSession(const TempEnvironment& environment);
    WaylandSession(const TempEnvironment& environment, Options options);
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;
    ~WaylandSession();

    // Why no session can run here (sway is not installed), or nothing.
    static std::optional<std::string> unavailable();

    // Whether the session came up; when not, what went wrong.
    bool running() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const std::string& waylandDisplay() const { return waylandDisplay_; }
    const std::string& display() const { return display_; }  // XWayland's
    const std::string& busAddress() const { return busAddress_; }
    const std::filesystem::path& runtimeFolder() const { return runtimeFolder_; }
    const Options& options() const { return options_; }

    // The folder to start the build's programs from: the build's own program
    // folder, or a copy of it when the session's user cannot read it.
    const std::filesystem::path& programFolder() const { return programFolder_; }
    // A program of the build outside the program folder (a test's helper), or
    // a copy of it that the session's user can start.
    std::filesystem::path reachable(const std::filesystem::path& program) const;

    // Starts `program` (a path, or a name looked up on $PATH) in the session as
    // its desktop would: WAYLAND_DISPLAY and DISPLAY set, QT_QPA_PLATFORM not.
    std::unique_ptr<Process> start(const std::filesystem::path& program, const std::vector<std::string>& args = {},
                                   bool withInput = false, bool withErrors = false) const;
    // Runs `program` in the session to its end.
    Result run(const std::filesystem::path& program, const std::vector<std::string>& args = {}) const;

    // Makes `path` (and what it holds) the session user's, for files that the
    // test writes for the programs of the session.
    void handOver(const std::filesystem::path& path) const;

    // swaymsg with `args` ("-t", "get_outputs", or a command); its output.
    std::string swaymsg(const std::vector<std::string>& args) const;
    std::vector<SessionWindow> windows() const;
    // The first window whose app id, class or title is `name`.
    std::optional<SessionWindow> window(const std::string& name) const;
    // The window once it has shown and kept its place and size for a moment:
    // a client's first frames may still move it (its own size, decorations).
    std::optional<SessionWindow> settledWindow(const std::string& name, int timeoutMs = 30'000) const;

    // The items registered with the StatusNotifierWatcher, as the watcher names them.
    std::vector<std::string> trayItems() const;

    // The whole output as PNG bytes (grim); empty when grim failed.
    std::string screenshot() const;

    // Pointer and keyboard input through the compositor's virtual devices, in
    // the commands of zr440-wl-input ("move 100 200 click left", "type Hello",
    // "key Return", "press Shift_L"); true once the compositor has taken them.
    bool input(const std::string& commands);

private:
    void startSession();
    void writeConfig() const;
    bool readSessionEnvironment();
    std::vector<std::string> inSession(const std::filesystem::path& program, const std::vector<std::string>& args) const;
    std::filesystem::path launcher() const;
    bool userCanRead(const std::filesystem::path& path) const;
    void fail(const std::string& what);

    Options options_;
    std::filesystem::path folder_;
    std::filesystem::path runtimeFolder_;
    std::filesystem::path configFolder_;
    std::filesystem::path programFolder_;
    std::optional<uid_t> userId_;  // the user to become, when the test runs as root
    gid_t groupId_ = 0;
    std::string waylandDisplay_;
    std::string display_;
    std::string busAddress_;
    std::string swaySocket_;
    std::string error_;
    std::unique_ptr<Process> bus_;
    std::unique_ptr<Process> sway_;
    std::unique_ptr<Process> input_;
};

}  // namespace zr::test

/*
 * Runs a headless sway desktop with Xwayland and swaybar for one test, and lets the test start
 * programs in it, read its window tree and tray, take screenshots and send input. When the test is
 * root, everything in the session runs as the user "nobody", and the temporary folders are handed
 * to that user first. startSession brings the session up in order: a session bus, then sway with a
 * written config, then a wait for sway's environment and for swaybar's watcher name, and last the
 * input helper. A failing step records its error through fail, and startSession returns at that
 * point. inSession builds every command line, so that each program sees only the session's
 * displays, bus and folders.
 */
#include "support/wayland_session.hpp"

#include "platform/folders.hpp"
#include "support/virtual_x_server.hpp"
#include "support/wait_until.hpp"

#include <pwd.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <fstream>
#include <sstream>

namespace zr::test {

namespace fs = std::filesystem;

namespace {

// The user that sway and the programs of the session run as when the test is root.
constexpr const char* kSessionUser = "nobody";

// Keeps only the last 4000 bytes, so a failure message stays short: a 10000-byte log yields bytes
// 6000 onward.
std::string logTail(const fs::path& log) {
    const std::string all = readBytes(log);
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

// KEY=value lines as env writes them.
std::string valueOf(const std::string& environment, const std::string& name) {
    std::istringstream lines(environment);
    // The match must start the line and end in '=', so "DISPLAY" never matches a
    // "WAYLAND_DISPLAY=" line; an absent name gives an empty string.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return {};
}

// Walks sway's get_tree JSON depth first, and each node with a "pid" counts as a window. Once the
// walk enters floating_nodes, every node below counts as floating.
void collectWindows(const QJsonObject& node, bool floating, std::vector<SessionWindow>& windows) {
    if (node.contains("pid")) {
        SessionWindow window;
        window.appId = node["app_id"].toString().toStdString();
        const QJsonObject properties = node["window_properties"].toObject();
        window.windowClass = properties["class"].toString().toStdString();
        window.title = node["name"].toString().toStdString();
        window.shell = node["shell"].toString().toStdString();
        window.pid = node["pid"].toInt();
        // window_rect is relative to rect, so the position is their sum and the size is the inner
        // one: an outer x of 100 and an inner x of 2 give x 102.
        const QJsonObject outer = node["rect"].toObject();
        const QJsonObject inner = node["window_rect"].toObject();
        window.rect = {outer["x"].toInt() + inner["x"].toInt(), outer["y"].toInt() + inner["y"].toInt(),
                       inner["width"].toInt(), inner["height"].toInt()};
        window.floating = floating;
        window.focused = node["focused"].toBool();
        window.visible = node["visible"].toBool();
        windows.push_back(std::move(window));
    }
    for (const auto child : node["nodes"].toArray()) collectWindows(child.toObject(), floating, windows);
    for (const auto child : node["floating_nodes"].toArray()) collectWindows(child.toObject(), true, windows);
}

}  // namespace

WaylandSession::WaylandSession(const TempEnvironment& environment) : WaylandSession(environment, Options{}) {}

WaylandSession::WaylandSession(const TempEnvironment& environment, Options options)
    : options_(std::move(options)),
      folder_(environment.folder().path()),
      runtimeFolder_(folder_ / "run"),
      configFolder_(folder_ / "config") {
    // A set userId_ later makes launcher and inSession drop to this user through setpriv.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam(kSessionUser);
        if (!user) {
            fail(std::string("no user ") + kSessionUser + " to run the session as");
            return;
        }
        userId_ = user->pw_uid;
        groupId_ = user->pw_gid;
    }
    for (const char* name : {"config", "home", "session"}) fs::create_directories(folder_ / name);
    // The suite's own folders, made here by root, would shut the session's
    // programs out of them.
    platform::dataFolder();
    static_cast<void>(platform::runtimeFolder());
    // This runs after those calls, and handOver recurses, so whatever they made under the test's
    // folder also goes to the session's user.
    handOver(folder_);
    programFolder_ = reachable(ZR_BIN_DIR);
    startSession();
}

// The input helper goes first, then sway, then the bus; each gets SIGTERM and is waited for, and
// one that never started is skipped.
WaylandSession::~WaylandSession() {
    input_.reset();
    for (auto* process : {sway_.get(), bus_.get()}) {
        if (!process) continue;
        process->kill(SIGTERM);
        process->wait();
    }
}

std::optional<std::string> WaylandSession::unavailable() {
    if (!onPath("sway")) return "sway is not installed";
    return std::nullopt;
}

void WaylandSession::fail(const std::string& what) {
    // Only the first error is kept, because later steps often fail only as a result of it.
    if (!error_.empty()) return;
    error_ = what;
    const fs::path log = folder_ / "session/sway.log";
    if (fs::exists(log)) error_ += "\nsway's log:\n" + logTail(log);
}

// lchown changes links themselves rather than their targets, and the walk runs only when path is a
// real folder, not a link to one. Errors are ignored. Without root this does nothing.
void WaylandSession::handOver(const fs::path& path) const {
    if (!userId_) return;
    std::error_code ec;
    ::lchown(path.c_str(), *userId_, groupId_);
    if (!fs::is_directory(fs::symlink_status(path, ec))) return;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec))
        ::lchown(entry.path().c_str(), *userId_, groupId_);
}

fs::path WaylandSession::launcher() const { return userId_ ? "/usr/bin/setpriv" : "/usr/bin/env"; }

// As root, "foo a" becomes "setpriv --reuid=U --regid=G --clear-groups -- /usr/bin/env -u
// QT_QPA_PLATFORM … HOME=… foo a". Without root, the same env arguments follow /usr/bin/env
// directly.
std::vector<std::string> WaylandSession::inSession(const fs::path& program, const std::vector<std::string>& args) const {
    std::vector<std::string> all;
    if (userId_)
        all = {"--reuid=" + std::to_string(*userId_), "--regid=" + std::to_string(groupId_), "--clear-groups", "--",
               "/usr/bin/env"};
    // What the test's own environment says about its display, toolkit or
    // session is no business of the programs in this one.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS",
                             "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XAUTHORITY"}) {
        all.push_back("-u");
        all.push_back(name);
    }
    all.push_back("HOME=" + (folder_ / "home").string());
    all.push_back("XDG_RUNTIME_DIR=" + runtimeFolder_.string());
    all.push_back("XDG_CONFIG_HOME=" + configFolder_.string());
    all.push_back("XDG_SESSION_TYPE=wayland");
    all.push_back("XDG_CURRENT_DESKTOP=sway");
    // These stay empty until the bus and sway report them, so the bus and sway themselves start
    // without them.
    if (!waylandDisplay_.empty()) all.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
    if (!display_.empty()) all.push_back("DISPLAY=" + display_);
    if (!busAddress_.empty()) all.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress_);
    if (!swaySocket_.empty()) all.push_back("SWAYSOCK=" + swaySocket_);
    all.push_back(program.string());
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

std::unique_ptr<Process> WaylandSession::start(const fs::path& program, const std::vector<std::string>& args,
                                               bool withInput, bool withErrors) const {
    return std::make_unique<Process>(launcher(), inSession(program, args), withInput, withErrors);
}

Result WaylandSession::run(const fs::path& program, const std::vector<std::string>& args) const {
    return test::run(launcher(), inSession(program, args));
}

bool WaylandSession::userCanRead(const fs::path& path) const {
    // Runs test(1) as the session's user, to check that the path is both readable and executable.
    return !userId_ || run("test", {"-r", path.string(), "-a", "-x", path.string()}).code == 0;
}

// A test run by root from a folder that only root may enter (a clone in
// /root) leaves the session's user nothing to start: it gets copies.
fs::path WaylandSession::reachable(const fs::path& program) const {
    if (userCanRead(program)) return program;
    // The copy is recursive, so a whole program folder such as ZR_BIN_DIR comes over together with
    // its contents.
    const fs::path copy = folder_ / "session/programs" / program.filename();
    fs::create_directories(copy.parent_path());
    fs::copy(program, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    handOver(folder_ / "session/programs");
    return copy;
}

void WaylandSession::writeConfig() const {
    const fs::path session = folder_ / "session";
    std::ofstream config(session / "sway.conf");
    // The size comes from the options. The environment is written to a .part file and then
    // renamed, so once "environment" exists it is complete.
    config << "output * resolution " << options_.width << 'x' << options_.height << " position 0 0\n"
           << "xwayland enable\n"
           << "bar {\n"
           << "    position bottom\n"
           << "    tray_output *\n"
           << "}\n"
           // sway runs this once its display is ready, with the environment
           // it gives its clients: the test learns the displays from it.
           << "exec env > " << (session / "environment.part").string() << " && mv "
           << (session / "environment.part").string() << ' ' << (session / "environment").string() << '\n';
}

bool WaylandSession::readSessionEnvironment() {
    const std::string environment = readBytes(folder_ / "session/environment");
    waylandDisplay_ = valueOf(environment, "WAYLAND_DISPLAY");
    display_ = valueOf(environment, "DISPLAY");
    swaySocket_ = valueOf(environment, "SWAYSOCK");
    // Each of the three values is needed; an empty one fails the start.
    return !waylandDisplay_.empty() && !display_.empty() && !swaySocket_.empty();
}

void WaylandSession::startSession() {
    if (!running()) return;
    // The bus listens at a fixed socket in the session's runtime folder, and its address is the
    // first line it prints.
    bus_ = start("dbus-daemon", {"--session", "--nofork", "--nopidfile",
                                 "--address=unix:path=" + (runtimeFolder_ / "bus").string(), "--print-address=1"});
    busAddress_ = bus_->readLine();
    if (busAddress_.empty()) return fail("the session bus did not start");

    writeConfig();
    handOver(folder_ / "session");
    const fs::path session = folder_ / "session";
    // The config and log paths are passed as $0 and $1, so the shell never has to quote them. The
    // log goes where fail reads it.
    sway_ = start("/bin/sh", {"-c",
                              "WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "
                              "exec sway -c \"$0\" >\"$1\" 2>&1",
                              (session / "sway.conf").string(), (session / "sway.log").string()});
    // This waits for at most waitUntil's default of 30 seconds.
    if (!waitUntil([&] { return fs::exists(session / "environment"); }))
        return fail("sway did not start");
    if (!readSessionEnvironment()) return fail("sway gave no WAYLAND_DISPLAY, DISPLAY or SWAYSOCK");

    // Qt decides once, at start, between a StatusNotifierItem and the XEmbed
    // tray: a program started before swaybar owns the watcher's name never
    // shows its icon.
    const bool watched = waitUntil([&] {
        return run("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus.NameHasOwner", "string:org.kde.StatusNotifierWatcher"})
                   .out.find("boolean true") != std::string::npos;
    });
    if (!watched) return fail("swaybar did not take the StatusNotifierWatcher's name");

    // An empty line gives the helper no command to run, so it answers "ok" only once it has
    // connected and its keymap is sent.
    input_ = start(reachable(ZR_WAYLAND_INPUT), {"--layout", options_.keyboardLayout}, true);
    if (!input("")) return fail("the virtual pointer and keyboard did not start");
}

std::string WaylandSession::swaymsg(const std::vector<std::string>& args) const { return run("swaymsg", args).out; }

std::vector<SessionWindow> WaylandSession::windows() const {
    // Output that does not parse gives an empty object, and so no windows.
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(swaymsg({"-r", "-t", "get_tree"})));
    std::vector<SessionWindow> found;
    collectWindows(tree.object(), false, found);
    return found;
}

std::optional<SessionWindow> WaylandSession::window(const std::string& name) const {
    // The first match in tree order wins, on the app id, the class or the title.
    for (auto& window : windows())
        if (window.appId == name || window.windowClass == name || window.title == name) return window;
    return std::nullopt;
}

std::optional<SessionWindow> WaylandSession::settledWindow(const std::string& name, int timeoutMs) const {
    constexpr auto kSettled = std::chrono::milliseconds(300);
    std::optional<SessionWindow> last;
    auto since = std::chrono::steady_clock::now();
    // Each poll that finds the window missing, moved, resized or switched between floating and
    // tiled restarts the 300 ms. For example, a rect that changes at 0 and 100 ms and then holds
    // is returned at the first poll from about 400 ms.
    const bool settled = waitUntil(
        [&] {
            const auto now = window(name);
            const auto at = std::chrono::steady_clock::now();
            if (!now || !last || now->rect != last->rect || now->floating != last->floating) {
                last = now;
                since = at;
                return false;
            }
            return at - since >= kSettled;
        },
        timeoutMs);
    // On timeout the result is nothing, even if the window exists.
    return settled ? last : std::nullopt;
}

std::vector<std::string> WaylandSession::trayItems() const {
    const std::string reply =
        run("dbus-send", {"--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                          "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
                          "string:RegisteredStatusNotifierItems"})
            .out;
    std::vector<std::string> items;
    std::istringstream lines(reply);
    for (std::string line; std::getline(lines, line);) {
        // Each item comes from a line of the form string "…", and its text runs up to the line's
        // last quote.
        const auto open = line.find("string \"");
        if (open == std::string::npos) continue;
        const auto start = open + 8;
        items.push_back(line.substr(start, line.rfind('"') - start));
    }
    return items;
}

std::string WaylandSession::screenshot() const {
    // grim writes the image to standard output; a nonzero exit gives an empty string.
    const Result shot = run("grim", {"-"});
    return shot.code == 0 ? shot.out : std::string();
}

bool WaylandSession::input(const std::string& commands) {
    if (!input_) return false;
    input_->write(commands + "\n");
    // An "error: …" reply, or no reply within 30 seconds, returns false.
    return input_->readLineWithin(30'000) == "ok";
}

}  // namespace zr::test

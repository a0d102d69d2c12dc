#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace zr::test {

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zr440-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points the data and runtime folders of every program at fresh folders for
// the life of the object, so tests never touch the user's own files.
class TempEnvironment {
public:
    TempEnvironment() {
        std::filesystem::create_directory(folder_ / "run");
        std::filesystem::permissions(folder_ / "run", std::filesystem::perms::owner_all);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    }
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;
    // Programs that the programs under test started on their own (the tray and
    // the display that Hid starts, detached) would outlive the test and keep
    // its output pipe open, so the test runner would wait for them for ever.
    ~TempEnvironment() { endProgramsStartedHere(); }
    const TempFolder& folder() const { return folder_; }

private:
    // A program that was forking as the folder was read may leave a child the
    // pass did not see, so passes go on until one finds nothing.
    void endProgramsStartedHere() const {
        for (int pass = 0; pass < 50 && endProgramsFoundInOnePass() > 0; ++pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    int endProgramsFoundInOnePass() const {
        int ended = 0;
        const std::string mark = "XDG_RUNTIME_DIR=" + (folder_ / "run").string();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            if (pid == ::getpid()) continue;
            std::ifstream in(entry.path() / "environ", std::ios::binary);
            std::string variable;
            while (std::getline(in, variable, '\0')) {
                if (variable == mark) {
                    ::kill(pid, SIGKILL);
                    ++ended;
                    break;
                }
            }
        }
        return ended;
    }

    TempFolder folder_;
};

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zr::test

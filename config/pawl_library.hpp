#pragma once

#include <filesystem>

namespace zr::config {

// The keyboard-hook library "Pawl.so" of the program folder, loaded for the
// life of one dialog, with its five entry points and capturestatus, which
// tells what the installed hook listens to. An entry point that could not be
// resolved stays empty, and without the library all are: the dialog works
// on, but no keystroke arrives.
class PawlLibrary {
public:
    using InstallHook = int (*)(void* window);
    using RemoveHook = int (*)();
    using EnableHook = int (*)(int enable);
    using CaptureStatus = int (*)();

    // Loads the library and resolves the entry points; writes the debug line
    // "LoadPawlDll\n" whether that worked or not.
    explicit PawlLibrary(const std::filesystem::path& programFolder);
    PawlLibrary(const PawlLibrary&) = delete;
    PawlLibrary& operator=(const PawlLibrary&) = delete;
    ~PawlLibrary();

    // The end of a dialog's use: enablehook(0), removehook() and
    // removemousehook() where resolved, then the library is unloaded and the
    // entry points are cleared. Safe to call again.
    void release();

    bool loaded() const { return module_ != nullptr; }

    InstallHook installhook = nullptr;
    RemoveHook removehook = nullptr;
    InstallHook installmousehook = nullptr;
    RemoveHook removemousehook = nullptr;
    EnableHook enablehook = nullptr;
    CaptureStatus capturestatus = nullptr;

private:
    void* module_ = nullptr;
};

}  // namespace zr::config

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

class QWidget;

namespace zr::config {

// What the main window asks of the desktop: another program of the program
// folder started, a document opened, a configuration file chosen. The
// program uses the system's; tests put in their own.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Starts a program of the program folder ("lantern"); failures are not reported.
    virtual void startProgram(std::string_view name) = 0;
    // Opens a document with the desktop's viewer for it.
    virtual void openDocument(const std::filesystem::path& path) = 0;
    // The configuration file ("*.conf") the user picks to import or to
    // export to; nothing when the user cancels. Saving asks before an
    // existing file is replaced and completes a name typed without ".conf".
    virtual std::optional<std::filesystem::path> chooseFileToOpen(QWidget* parent) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(QWidget* parent) = 0;
};

// The desktop of the running session: detached programs, the URL opener and
// the file dialogs.
class SystemDesktop final : public Desktop {
public:
    void startProgram(std::string_view name) override;
    void openDocument(const std::filesystem::path& path) override;
    std::optional<std::filesystem::path> chooseFileToOpen(QWidget* parent) override;
    std::optional<std::filesystem::path> chooseFileToSave(QWidget* parent) override;
};

}  // namespace zr::config

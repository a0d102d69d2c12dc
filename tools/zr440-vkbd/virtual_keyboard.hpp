#pragma once

#include "hid/device/bus_client.hpp"
#include "hid/keyboard_model.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zr::vkbd {

// The keyboard model plugged into the virtual bus: its two interfaces
// arrive at the device service like a real keyboard's, reports travel both
// ways, and commands typed by a user or a script work its keys.
class VirtualKeyboard {
public:
    VirtualKeyboard(std::optional<std::filesystem::path> memoryFile, std::optional<std::filesystem::path> logFile);

    bool plug();
    void unplug();
    bool plugged() const { return client_.has_value(); }
    bool wantsPlugged() const { return wantsPlugged_; }
    int busFd() const { return client_ ? client_->fd() : -1; }
    // Whether the last connection was turned away because the bus was full.
    bool refused() const { return refused_; }
    // How many reports the service has written to us so far.
    std::size_t reportsReceived() const { return reportsReceived_; }

    // Takes every report the service wrote; false when the service went away.
    bool receiveReports();
    // One command line; an error text when it is not understood.
    std::optional<std::string> command(const std::string& line, bool& quit);
    // Writes the memory file when the memory changed since the last save.
    void saveIfChanged();

private:
    // A keyboard out of the box holds the default configuration.
    void startFromFactory();
    void sendInput(std::span<const std::uint8_t> report);

    KeyboardModel model_;
    std::optional<hid::BusClient> client_;
    std::optional<std::filesystem::path> memoryFile_;
    std::ofstream log_;
    bool changed_ = false;
    bool wantsPlugged_ = true;
    bool refused_ = false;
    std::size_t reportsReceived_ = 0;
};

}  // namespace zr::vkbd

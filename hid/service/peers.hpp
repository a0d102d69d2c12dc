#pragma once

#include "hid/service/outbox.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace zr::hid {

// The other programs of the system, found by window title and started by name.
class Peers {
public:
    virtual ~Peers() = default;
    virtual bool present(std::string_view title) = 0;
    // Never waits. Dropped silently when no program holds the title.
    virtual void post(std::string_view title, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) = 0;
    virtual void sendPicture(std::string_view title, const std::string& path) = 0;
    virtual void start(std::string_view program) = 0;
};

// Through the runtime folder's titled endpoints; posts leave through an
// outbox, so a receiver that is slow or stuck never holds up the service.
class SystemPeers final : public Peers {
public:
    SystemPeers(Scheduler& scheduler, Diagnostics& diagnostics);

    bool present(std::string_view title) override;
    void post(std::string_view title, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) override;
    void sendPicture(std::string_view title, const std::string& path) override;
    void start(std::string_view program) override;

private:
    Outbox outbox_;
};

}  // namespace zr::hid

/*
 * Implements Peers over the platform's titled endpoints. Presence checks, pictures and program
 * starts call the platform directly; posts go through an Outbox whose send function is
 * platform::tryPost.
 */
#include "hid/service/peers.hpp"

#include "platform/endpoint.hpp"
#include "platform/launch.hpp"

namespace zr::hid {

SystemPeers::SystemPeers(Scheduler& scheduler, Diagnostics& diagnostics)
    : outbox_(scheduler, &platform::tryPost, diagnostics) {}

bool SystemPeers::present(std::string_view title) { return platform::titlePresent(title); }

void SystemPeers::post(std::string_view title, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    outbox_.post(title, platform::Message{message, wParam, lParam, 0, {}});
}

void SystemPeers::sendPicture(std::string_view title, const std::string& path) {
    platform::sendCopyData(title, 0, platform::osdPathBlock(path));
}

void SystemPeers::start(std::string_view program) { platform::startProgram(program); }

}  // namespace zr::hid

#include "hid/service/outbox.hpp"

namespace zr::hid {

void Outbox::post(std::string_view title, const platform::Message& message) {
    const auto queued = waiting_.find(title);
    if (queued != waiting_.end()) {
        if (queued->second.size() < kMaxWaiting) queued->second.push_back(message);
        return;
    }
    if (send_(title, message) != platform::PostResult::queueFull) return;
    waiting_[std::string(title)].push_back(message);
    scheduleRetry();
}

std::size_t Outbox::waiting(std::string_view title) const {
    const auto queued = waiting_.find(title);
    return queued == waiting_.end() ? 0 : queued->second.size();
}

void Outbox::retry() {
    retryTimer_.reset();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto& [title, messages] = *it;
        while (!messages.empty()) {
            const platform::PostResult result = send_(title, messages.front());
            if (result == platform::PostResult::queueFull) break;
            if (result == platform::PostResult::noReceiver) {
                messages.clear();
                break;
            }
            messages.pop_front();
        }
        it = messages.empty() ? waiting_.erase(it) : std::next(it);
    }
    if (!waiting_.empty()) scheduleRetry();
}

void Outbox::scheduleRetry() {
    if (!retryTimer_) retryTimer_ = scheduler_.after(kRetryAfter, [this] { retry(); });
}

}  // namespace zr::hid

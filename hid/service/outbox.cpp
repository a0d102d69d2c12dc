/*
 * Sends letters in posting order through send_, stopping at the first one whose receiver reports a
 * full queue and retrying on a kRetryAfter timer. blocker_ names the receiver holding up the first
 * letter and arms a kStuckAfter timer. When that timer fires, the receiver joins stuck_, and from
 * then on its letters that meet a full queue are dropped instead of blocking. release clears both
 * states once the receiver answers with anything other than queueFull.
 */
#include "hid/service/outbox.hpp"

#include <algorithm>

namespace zr::hid {

Outbox::~Outbox() {
    // Both timers capture this, so they are cancelled before the outbox goes away.
    if (retryTimer_) scheduler_.cancel(*retryTimer_);
    if (blocker_) scheduler_.cancel(blocker_->stuckTimer);
}

void Outbox::post(std::string_view title, const platform::Message& message) {
    if (waiting_.size() >= kMaxWaiting) return;
    waiting_.push_back({std::string(title), message});
    // Letters already waiting go first; the retry is on its way.
    if (waiting_.size() == 1) sendWaiting();
}

std::size_t Outbox::waiting(std::string_view title) const {
    return static_cast<std::size_t>(
        std::count_if(waiting_.begin(), waiting_.end(), [&](const Letter& letter) { return letter.title == title; }));
}

void Outbox::sendWaiting() {
    while (!waiting_.empty()) {
        const Letter& first = waiting_.front();
        const platform::PostResult result = send_(first.title, first.message);
        // Any result other than queueFull releases the receiver. A queueFull letter for a receiver
        // already in stuck_ falls through to the pop and is dropped.
        if (result != platform::PostResult::queueFull) {
            release(first.title);
        } else if (!stuck_.contains(first.title)) {
            blockedBy(first.title);
            break;
        }
        waiting_.pop_front();
    }
    if (waiting_.empty()) {
        if (blocker_) scheduler_.cancel(blocker_->stuckTimer);
        blocker_.reset();
    } else if (!retryTimer_) {
        retryTimer_ = scheduler_.after(kRetryAfter, [this] { retry(); });
    }
}

void Outbox::blockedBy(const std::string& title) {
    // If the same receiver blocks again, it keeps its first timer, so kStuckAfter counts from the
    // first refusal and not from the latest retry.
    if (blocker_ && blocker_->title == title) return;
    if (blocker_) scheduler_.cancel(blocker_->stuckTimer);
    blocker_ = Blocker{title, scheduler_.after(kStuckAfter, [this] { becameStuck(); })};
}

// It took a message, or went away: either way it holds nobody up any more.
void Outbox::release(const std::string& title) {
    stuck_.erase(title);
    if (!blocker_ || blocker_->title != title) return;
    scheduler_.cancel(blocker_->stuckTimer);
    blocker_.reset();
}

void Outbox::becameStuck() {
    const std::string title = std::move(blocker_->title);
    blocker_.reset();
    stuck_.insert(title);
    // Once for each time it stops reading, not for every message it loses.
    diagnostics_.debug("Hid: \"" + title + "\" has taken no message for " + std::to_string(kStuckAfter.count() / 1000) +
                       " s; what it cannot take is dropped until it reads again\n");
    sendWaiting();
}

void Outbox::retry() {
    retryTimer_.reset();
    sendWaiting();
}

}  // namespace zr::hid

/*
 * Provides fakes for the HID service tests. ManualScheduler's clock moves only when a test calls
 * advance or settle. ModelLibrary feeds vendor-interface reports to a KeyboardModel and returns
 * the model's answers as deferred input. FakePeers records posts to the windows it knows, and
 * FakeDiagnostics keeps every line it is given. The library routes its device notifications and
 * the model's answers through Scheduler::defer, so a test sees them only after the ManualScheduler
 * runs its deferred work.
 */
#pragma once

#include "hid/keyboard_model.hpp"
#include "hid/service/device_library.hpp"
#include "hid/service/diagnostics.hpp"
#include "hid/service/peers.hpp"
#include "hid/service/scheduler.hpp"

#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zr::hid::test {

// A clock advanced by hand: timers and deferred work run only when the test
// says so, in time order.
class ManualScheduler final : public Scheduler {
public:
    TimerId after(Duration delay, std::function<void()> action) override {
        // Timers are keyed by due time, then by id. Ids only grow, so two timers due at the same
        // moment run in the order they were set.
        const TimerId id = next_++;
        timers_.emplace(std::make_pair(now_ + delay, id), std::move(action));
        return id;
    }
    void cancel(TimerId id) override {
        // A linear scan. An id that has already run, was cancelled or is unknown is ignored.
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->first.second == id) {
                timers_.erase(it);
                return;
            }
        }
    }
    void defer(std::function<void()> action) override { deferred_.push_back(std::move(action)); }

    // Runs deferred work, then every timer due up to now + span, in order.
    void advance(Duration span) {
        const Duration end = now_ + span;
        for (;;) {
            // Deferred work runs before each timer, including work that the previous timer action
            // just deferred.
            runDeferred();
            if (timers_.empty() || timers_.begin()->first.first > end) break;
            auto first = timers_.begin();
            // now_ moves to the timer's due time before the action runs, so timers the action sets
            // count from there. Any that fall within span run in this same call.
            now_ = first->first.first;
            // The action is moved out and its entry erased before it runs, so it can set or cancel
            // timers without touching a live map entry.
            auto action = std::move(first->second);
            timers_.erase(first);
            action();
        }
        now_ = end;
    }
    // Runs until nothing is left to do, or `limit` has passed.
    void settle(Duration limit = Duration(10'000'000)) {
        const Duration end = now_ + limit;
        while (!deferred_.empty() || (!timers_.empty() && timers_.begin()->first.first <= end)) {
            // Steps to the earliest timer's due time, or by zero when only deferred work is left.
            // It stops once nothing is due within limit.
            advance(timers_.empty() ? Duration::zero() : timers_.begin()->first.first - now_);
        }
    }
    Duration now() const { return now_; }
    bool idle() const { return timers_.empty() && deferred_.empty(); }

private:
    void runDeferred() {
        while (!deferred_.empty()) {
            auto action = std::move(deferred_.front());
            deferred_.pop_front();
            action();
        }
    }

    Duration now_{0};
    TimerId next_ = 1;
    std::map<std::pair<Duration, TimerId>, std::function<void()>> timers_;
    std::deque<std::function<void()>> deferred_;
};

// The HID library with a keyboard model behind it: two interfaces (usage
// pages 0x0001 and 0xFF00); reports to the second reach the model, and the
// model's answers come back as input reports on the next turn of the loop.
class ModelLibrary final : public DeviceLibrary {
public:
    static constexpr std::uint32_t kKeyboardId = 7;
    static constexpr std::uint32_t kReportId = 9;

    explicit ModelLibrary(Scheduler& scheduler) : scheduler_(scheduler) {}

    void setFilter(const DeviceFilter& filter) override { filter_ = filter; }
    void setInputHandler(InputHandler handler) override { input_ = std::move(handler); }
    std::uint32_t startMonitoring(NotificationHandler notify) override {
        notify_ = std::move(notify);
        ++starts;
        // Announces the plugged state only on the first start while plugged. A repeated start
        // announces nothing and still returns 1 when plugged, otherwise 0.
        if (!monitoring_ && plugged_) announce(1);
        monitoring_ = true;
        return plugged_ ? 1 : 0;
    }
    void stopMonitoring() override { monitoring_ = false; }
    void writeReport(std::uint32_t deviceId, std::span<const std::uint8_t, 64> report) override {
        writes.push_back({deviceId, {report.begin(), report.end()}});
        // The time comes from clockNow when the test sets it, otherwise zero. Every write is
        // recorded, even ones the model never sees.
        writeTimes.push_back(clockNow ? clockNow() : Duration::zero());
        // Only reports written to kReportId while plugged and answering reach the model.
        if (plugged_ && answering && deviceId == kReportId) model.receive(report);
    }

    void plug() {
        plugged_ = true;
        if (monitoring_) announce(1);
    }
    void unplug() {
        plugged_ = false;
        if (monitoring_) announce(0);
    }

    struct Write {
        std::uint32_t deviceId;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Write> writes;
    std::vector<Duration> writeTimes;
    std::function<Duration()> clockNow;
    // False: the keyboard stays plugged in but takes and answers nothing.
    bool answering = true;
    int starts = 0;
    DeviceFilter filter_{};
    KeyboardModel model{[this](std::span<const std::uint8_t> report) {
        if (!answering) return;
        // Copied, so the deferred call owns its bytes instead of relying on the span after this
        // call returns. The handler gets the copy on the next deferred run, as input from
        // kReportId.
        std::vector<std::uint8_t> copy(report.begin(), report.end());
        scheduler_.defer([this, copy] {
            if (input_) input_(kReportId, copy);
        });
    }};

private:
    void announce(std::uint32_t state) {
        const DeviceState keyboard{state, kKeyboardId, 0x0006u << 16, 0x0001};
        const DeviceState vendor{state, kReportId, 0x0001u << 16, 0xFF00};
        // Deferred, so the notification handler never runs inside startMonitoring, plug or unplug.
        // The keyboard interface is reported before the vendor one.
        scheduler_.defer([this, keyboard, vendor] {
            notify_(keyboard);
            notify_(vendor);
        });
    }

    Scheduler& scheduler_;
    InputHandler input_;
    NotificationHandler notify_;
    bool plugged_ = false;
    bool monitoring_ = false;
};

class FakePeers final : public Peers {
public:
    struct Post {
        std::string title;
        std::uint32_t message;
        std::int64_t wParam;
        std::int64_t lParam;
        bool operator==(const Post&) const = default;
        friend void PrintTo(const Post& p, std::ostream* out) {
            *out << '"' << p.title << "\" " << p.message << ' ' << p.wParam << ' ' << p.lParam;
        }
    };

    bool present(std::string_view title) override { return windows.count(std::string(title)) != 0; }
    void post(std::string_view title, std::uint32_t message, std::int64_t wParam, std::int64_t lParam) override {
        // A post to a title with no window is dropped without being recorded.
        if (present(title)) posts.push_back({std::string(title), message, wParam, lParam});
    }
    void sendPicture(std::string_view title, const std::string& path) override {
        if (present(title)) pictures.push_back(path);
    }
    void start(std::string_view program) override {
        started.push_back(std::string(program));
        // Starting a program listed in startOpens makes its title present, so later posts to that
        // title are recorded.
        if (startOpens.count(std::string(program))) windows.insert(startOpens[std::string(program)]);
    }

    std::vector<Post> postsTo(std::string_view title) const {
        std::vector<Post> out;
        for (const Post& p : posts)
            if (p.title == title) out.push_back(p);
        return out;
    }

    std::set<std::string> windows;
    std::map<std::string, std::string> startOpens;  // program -> title it opens
    std::vector<Post> posts;
    std::vector<std::string> pictures;
    std::vector<std::string> started;
};

class FakeDiagnostics final : public Diagnostics {
public:
    void debug(std::string_view line) override { debugLines.emplace_back(line); }
    void error(std::string_view line) override { errors.emplace_back(line); }

    std::vector<std::string> debugLines;
    std::vector<std::string> errors;
};

}  // namespace zr::hid::test

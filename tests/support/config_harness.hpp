#pragma once

#include "config/config_dlg.hpp"
#include "config/desktop.hpp"
#include "config/load_finish_dlg.hpp"
#include "config/load_ready_dlg.hpp"
#include "config/open_main_window.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zr::test {

// The desktop as a test sees it: programs it was asked to start and
// documents to open are noted; the file dialogs answer what the test set.
class FakeDesktop final : public config::Desktop {
public:
    void startProgram(std::string_view name) override { started.emplace_back(name); }
    void openDocument(const std::filesystem::path& path) override { opened.push_back(path); }
    std::optional<std::filesystem::path> chooseFileToOpen(QWidget*) override { return fileToOpen; }
    std::optional<std::filesystem::path> chooseFileToSave(QWidget*) override { return fileToSave; }

    std::vector<std::string> started;
    std::vector<std::filesystem::path> opened;
    std::optional<std::filesystem::path> fileToOpen;
    std::optional<std::filesystem::path> fileToSave;
};

// A window of another program under its title: it records every message it
// receives, in order, and answers each with `react` when that is set.
class TitledRecorder : public QObject {
public:
    explicit TitledRecorder(std::string_view title) : title_(static_cast<QObject&>(*this), title) {}

    std::vector<platform::Message> received;
    std::function<void(const platform::Message&)> react;

    std::vector<platform::Message> withNumber(std::uint32_t number) const {
        std::vector<platform::Message> found;
        for (const auto& m : received)
            if (m.message == number) found.push_back(m);
        return found;
    }
    bool held() const { return title_.held(); }

protected:
    bool event(QEvent* event) override {
        if (event->type() != platform::MessageEvent::kType) return QObject::event(event);
        const platform::Message message = static_cast<platform::MessageEvent*>(event)->message();
        received.push_back(message);
        if (react) react(message);
        return true;
    }

private:
    platform::WindowTitle title_;
};

// The device service as the configuration program meets it: the title
// "ZR440_Hid". By default it answers like the service: a download request
// (1274) ends with the progress window closed, an upload request (1275)
// with the settings file left as it is and the upload reported ended.
class FakeService : public TitledRecorder {
public:
    FakeService() : TitledRecorder(names::kTitleHid) {
        react = [](const platform::Message& message) {
            if (message.message == msg::kDownload) platform::post(names::kTitleProgress, msg::kClose);
            if (message.message == msg::kUpload) platform::post(names::kTitleConfig, msg::kUpload, msg::kUploadEnded);
        };
    }
};

// Answers the modal boxes of the configuration program as they come up:
// the confirmation box with `confirm`, a message box with OK once it has
// left its loading state. Notes the text of every message box it closes.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(bool confirm = true) : confirm_(confirm) {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start(5);
    }

    std::vector<QString> messages;
    int confirmations = 0;
    // Boxes that showed in their loading state (the progress of a download or upload).
    int progressBoxes = 0;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_) return;
        if (auto* ready = dynamic_cast<config::CLoadReadyDlg*>(modal)) {
            last_ = modal;
            ++confirmations;
            confirm_ ? ready->accept() : ready->reject();
        } else if (auto* box = dynamic_cast<config::CLoadFinishDlg*>(modal)) {
            if (box->loading()) {
                if (seenLoading_ != modal) ++progressBoxes;
                seenLoading_ = modal;
                return;
            }
            last_ = modal;
            messages.push_back(box->text());
            box->accept();
        }
    }

    bool confirm_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    QWidget* seenLoading_ = nullptr;
};

// Counts the message events a window has been handed, by number.
class MessageCounter : public QObject {
public:
    int count(std::uint32_t number) const {
        const auto found = counts_.find(number);
        return found == counts_.end() ? 0 : found->second;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == platform::MessageEvent::kType)
            ++counts_[static_cast<platform::MessageEvent*>(event)->number()];
        return false;
    }

private:
    std::map<std::uint32_t, int> counts_;
};

// The configuration program's main window started in this process on the
// skin of the program folder, with data and runtime folders of its own and
// the settings file the test writes; the keyboard is connected unless the
// test says otherwise.
class ConfigHarness {
public:
    ConfigHarness() {
        if (!writeDevicePlug(settingsFile(), 1)) ADD_FAILURE() << "cannot write " << settingsFile();
    }
    ~ConfigHarness() {
        if (window) window->removeEventFilter(&counter_);
    }

    static std::filesystem::path settingsFile() { return platform::settingsFile(); }

    // Builds the window as the program does; false when it ends at once.
    bool start() {
        window = config::OpenMainWindow(programFolder, desktop);
        if (!window) return false;
        window->installEventFilter(&counter_);
        window->show();
        return true;
    }

    void click(config::MainButton which) { QTest::mouseClick(&window->button(which), Qt::LeftButton, {}, QPoint(5, 5)); }
    void showPage(int page) { click(static_cast<config::MainButton>(static_cast<int>(config::MainButton::Macro) + page)); }

    // Posts a message to the window's title, as another program does, and
    // waits until the window has handled it.
    bool post(std::uint32_t number, std::int64_t wParam = 0, std::int64_t lParam = 0) {
        const int before = counter_.count(number);
        if (!platform::post(names::kTitleConfig, number, wParam, lParam)) return false;
        return QTest::qWaitFor([&] { return counter_.count(number) > before; }, 5000);
    }

    TempEnvironment environment;
    // The skin and resources the window is built from.
    std::filesystem::path programFolder = ZR_BIN_DIR;
    FakeDesktop desktop;
    std::unique_ptr<config::CConfigDlg> window;

private:
    MessageCounter counter_;
};

}  // namespace zr::test

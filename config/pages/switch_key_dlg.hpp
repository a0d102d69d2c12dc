#pragma once

#include "config/keys_to_hook.hpp"
#include "config/pawl_library.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/key_names.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"

#include <QDialog>

#include <cstdint>

namespace zr::config {

// The switch-key dialog: the user chooses a key by pressing it. Keystrokes
// come system-wide from the hook library, installed for the dialog's whole
// life; a held key counts once, releases and the mouse count not at all.
// The dialog listens for one key: from its opening, or from a press of the
// key field, to the release of the key chosen. Meanwhile its controls get no
// keys; afterwards Tab, Space, Enter and Escape work the dialog again.
// Run modally it ends with kOk or kCancel; the dialog holds the title
// "ZR440_SWITCH", so a WM_CLOSE posted there ends it with kCancel. When keys
// reach it only while it has the focus, it says so under the key.
class CSwitchKeyDlg : public QDialog {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kNoDefault = 255;

    // `currentCode` is the key's code now (0: none); `defaultCode` its own
    // code, or kNoDefault when Reset should return to `currentCode`.
    CSwitchKeyDlg(const skin::SkinDocuments& documents, KeyNames& keyNames, std::uint8_t currentCode,
                  int defaultCode = kNoDefault, QWidget* parent = nullptr);
    ~CSwitchKeyDlg() override;

    std::uint8_t chosenCode() const { return chosen_; }

    skin::CBitmapBtn& keyButton() { return key_; }
    skin::CBitmapBtn& okButton() { return ok_; }
    skin::CBitmapBtn& cancelButton() { return cancel_; }
    skin::CBitmapBtn& resetButton() { return reset_; }
    const PawlLibrary& hookLibrary() const { return hook_; }
    const QString& captureNote() const { return captureNote_; }
    bool listening() const { return keys_.active(); }

    // Ends with kCancel: Escape once the key is chosen, or a close.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintCaptions();
    void showChosenKey();
    void showCaptureNote();
    void startListening();
    void stopListening();

    std::int64_t onKeystroke(const platform::Message& message);
    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onClose(const platform::Message& message);

    const skin::SkinDocuments& documents_;
    KeyNames& keyNames_;
    platform::WindowTitle title_;
    skin::WindowSkin skin_;
    skin::CBitmapBtn key_;
    skin::CBitmapBtn ok_;
    skin::CBitmapBtn cancel_;
    skin::CBitmapBtn reset_;
    std::uint8_t chosen_;
    std::uint8_t opening_;
    int default_;
    std::int64_t lastWParam_ = 0;
    std::int64_t lastLParam_ = 0;
    QString captureNote_;
    bool keyChosen_ = false;  // a press arrived since the listening began
    KeysToHook keys_;
    PawlLibrary hook_;  // last: it is released before the buttons and the title go

    static const platform::MessageHandler<CSwitchKeyDlg> kMessages[3];
};

}  // namespace zr::config

#pragma once

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QDialog>

#include <cstdint>

namespace zr::config {

// The skinned confirmation box shown before the keyboard's configuration is
// read back: a prompt with OK and Cancel. Run modally, it ends with Accepted
// (OK) or Rejected (Cancel).
class CLoadReadyDlg : public QDialog {
public:
    explicit CLoadReadyDlg(const skin::SkinDocuments& documents, QWidget* parent = nullptr);
    ~CLoadReadyDlg() override;

    skin::CBitmapBtn& okButton() { return ok_; }
    skin::CBitmapBtn& cancelButton() { return cancel_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintCaptions(const skin::SkinDocuments& documents);
    std::int64_t onCommand(const platform::Message& message);

    skin::WindowSkin skin_;
    skin::CBitmapBtn ok_;
    skin::CBitmapBtn cancel_;

    static const platform::MessageHandler<CLoadReadyDlg> kMessages[1];
};

}  // namespace zr::config

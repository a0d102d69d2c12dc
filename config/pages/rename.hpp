#pragma once

#include "config/skin/control_messages.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

#include "config/skin/control_messages.hpp"

#include <climits>
#include <cstdint>

class QLineEdit;

namespace zr::msg {

inline constexpr std::int64_t kEditChange = 0x0300;  // EN_CHANGE, the high word of a command's wParam

}  // namespace zr::msg

namespace zr::config {

// The in-place editor: a borderless popup laid over another control, holding
// one edit field. Enter or leaving the field commits, Escape cancels; either
// way the popup posts 1283 to its notify window (or its parent) with wParam
// the popup and lParam 0 (commit) or -1 (cancel), and the owner reads the
// text and destroys the popup. While editing, every change of the field is
// copied into the text and forwarded to the same window as a command.
class CRename : public QWidget {
public:
    explicit CRename(QWidget* owner);
    ~CRename() override;

    // Creates the edit field over the whole popup with the fields below and
    // focuses it, all of the text selected.
    void beginEdit();

    QString text;
    int fontHeight = 16;
    int fontWeight = 500;
    QString fontFace;
    bool password = false;
    bool numeric = false;     // the value is a number, clamped on commit
    bool digitsOnly = false;  // with numeric: characters other than digits are refused while typing
    int limit = 0;            // maximum number of characters; 0 = none
    int minimum = 0;
    int maximum = INT_MAX;
    QPointer<QObject> notifyWindow;  // none: the parent

    bool editing() const { return editing_; }
    QLineEdit* editField() const { return field_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void cancel();
    void closeField();
    void fieldChanged();
    QObject* receiver() const;

    QLineEdit* field_ = nullptr;
    bool editing_ = false;
};

// The integer at the start of a text, as C's atoi reads it: leading blanks,
// a sign, then digits; 0 when there are none; out-of-range values saturate.
int LeadingInteger(const QString& text);

}  // namespace zr::config

#include "config/pages/rename.hpp"

#include "config/skin/control_messages.hpp"
#include "config/skin/skin_fonts.hpp"
#include "platform/qt/message_event.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace zr::config {
namespace {

constexpr qsizetype kMaxText = 8192;
// The edit field's control identifier, the low word of its commands.
constexpr std::int64_t kFieldId = 0;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What the field takes. With a limit, an insertion (typed, pasted or put
// over a selection) takes no more characters than the limit leaves beside
// the text it keeps; the rest is cut off. A longer text put in before the
// limit therefore stays until it is edited, and never grows. With the
// number-only style, digits alone.
class FieldRules final : public QValidator {
public:
    FieldRules(QLineEdit& field, int limit, bool digitsOnly)
        : QValidator(&field), limit_(limit), digitsOnly_(digitsOnly), shown_(field.text()) {
        connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }

    State validate(QString& input, int& cursor) const override {
        if (digitsOnly_ && !std::all_of(input.cbegin(), input.cend(), isDigit)) return Invalid;
        if (limit_ <= 0) return Acceptable;
        // The edit put its characters just before the cursor, between a
        // start and an end it kept from the text shown.
        const qsizetype end = input.size() - cursor;
        qsizetype start = 0;
        const qsizetype keepable = std::min<qsizetype>(cursor, shown_.size() - end);
        while (start < keepable && input[start] == shown_[start]) ++start;
        const qsizetype room = std::max<qsizetype>(0, limit_ - start - end);
        const qsizetype inserted = cursor - start;
        if (inserted <= room) return Acceptable;
        const auto cut = static_cast<int>(inserted - room);
        input.remove(cursor - cut, cut);
        cursor -= cut;
        return Acceptable;
    }

private:
    int limit_;
    bool digitsOnly_;
    QString shown_;
};

}  // namespace

int LeadingInteger(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    long long value = 0;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; at < text.size() && isDigit(text[at]); ++at) value = std::min(value * 10 + (text[at].unicode() - u'0'), kLimit);
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

CRename::CRename(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
}

CRename::~CRename() = default;

void CRename::beginEdit() {
    if (field_ != nullptr) closeField();
    field_ = new QLineEdit(this);
    field_->setGeometry(rect());
    field_->setFrame(true);
    if (password) field_->setEchoMode(QLineEdit::Password);
    field_->installEventFilter(this);

    field_->setFont(skin::CreateTextFont(fontFace, fontWeight, fontHeight));

    field_->setText(text);
    field_->selectAll();
    field_->setValidator(new FieldRules(*field_, limit, numeric && !digitsOnly));
    field_->show();
    field_->setFocus();
    editing_ = true;
    connect(field_, &QLineEdit::textChanged, this, [this] { fieldChanged(); });
}

QObject* CRename::receiver() const { return notifyWindow ? notifyWindow.data() : parent(); }

void CRename::fieldChanged() {
    if (!editing_) return;
    text = field_->text();
    platform::postMessage(receiver(), msg::kCommand, msg::makeLong(kFieldId, msg::kEditChange),
                          platform::handleOf(this));
}

bool CRename::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && editing_) {
        commit();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && editing_) {
        commit();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        if (editing_) cancel();
        return true;
    }
    // Control keys (Backspace, Delete, the arrows) carry no printable text and stay usable.
    const QString typed = key.text();
    if (numeric && digitsOnly && !typed.isEmpty() && typed[0].isPrint() && !isDigit(typed[0])) return true;
    return false;
}

void CRename::commit() {
    QString value = field_->text().left(kMaxText);
    closeField();
    if (numeric) {
        const int number = LeadingInteger(value);
        if (number > maximum) value = QString::number(maximum);
        if (number < minimum) value = QString::number(minimum);
    }
    text = value;
    platform::postMessage(receiver(), msg::kPopupDone, platform::handleOf(this), 0);
}

void CRename::cancel() {
    closeField();
    platform::postMessage(receiver(), msg::kPopupDone, platform::handleOf(this), -1);
}

// The field goes later, once the key or focus event that closed it has been handled.
void CRename::closeField() {
    editing_ = false;
    if (field_ != nullptr) {
        field_->removeEventFilter(this);
        field_->hide();
        field_->deleteLater();
        field_ = nullptr;
    }
    update();
}

}  // namespace zr::config

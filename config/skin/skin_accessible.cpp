/*
 * Gives assistive technology a view of the skinned buttons and menus through a Qt accessibility
 * factory. The factory answers a BitmapBtnAccessible for each CBitmapBtn and a popup-menu
 * interface for each CBmpMenu, and returns nothing for other objects. The button interface reads
 * the button's access role, checked and toggle flags, text, purpose and tooltip when each query
 * arrives, rather than keeping copies. SpokenText turns captions into the words that are spoken,
 * and it feeds the name, value and description.
 */
#include "config/skin/skin_accessible.hpp"

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/captions.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace zr::skin {
namespace {

// Automatic and PushButton both read as a plain button.
QAccessible::Role roleOf(AccessRole role) {
    switch (role) {
        case AccessRole::RadioButton: return QAccessible::RadioButton;
        case AccessRole::CheckBox: return QAccessible::CheckBox;
        case AccessRole::PageTab: return QAccessible::PageTab;
        case AccessRole::ComboBox: return QAccessible::ComboBox;
        case AccessRole::StaticText: return QAccessible::StaticText;
        case AccessRole::MenuItem: return QAccessible::MenuItem;
        case AccessRole::Automatic:
        case AccessRole::PushButton: break;
    }
    return QAccessible::Button;
}

// Page tabs count as checkable, so the chosen tab reports checked as well as selected.
bool isCheckable(AccessRole role) {
    return role == AccessRole::RadioButton || role == AccessRole::CheckBox || role == AccessRole::PageTab;
}

class BitmapBtnAccessible final : public QAccessibleWidget {
public:
    explicit BitmapBtnAccessible(CBitmapBtn* button)
        : QAccessibleWidget(button, roleOf(button->accessRole())), button_(button) {}

    // The role is read again on each call, so a role changed after construction is reported
    // instead of the one given to the base class.
    QAccessible::Role role() const override { return roleOf(button_->accessRole()); }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name: return name();
            case QAccessible::Value:
                return button_->accessRole() == AccessRole::ComboBox ? SpokenText(button_->GetText()) : QString();
            // The tooltip is dropped when it already serves as the name. A button with no text or
            // purpose and the tooltip "Save" is named "Save" and has no description.
            case QAccessible::Description: {
                const QString tip = SpokenText(button_->toolTip());
                return tip == name() ? QString() : tip;
            }
            default: return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const AccessRole role = button_->accessRole();
        if (isCheckable(role)) {
            s.checkable = true;
            s.checked = button_->checked;
        }
        if (role == AccessRole::PageTab) {
            s.selectable = true;
            s.selected = button_->checked;
        }
        if (role == AccessRole::ComboBox) s.hasPopup = true;
        if (role == AccessRole::StaticText) s.focusable = false;
        // keyboardCurrent can only add the focused state; it never clears the focus that the base
        // class reports.
        if (button_->keyboardCurrent()) s.focused = true;
        s.pressed = button_->isDown();
        return s;
    }

    QStringList actionNames() const override {
        // Static text and disabled buttons offer no actions. Other buttons offer press, with
        // toggle and show-menu added where their flags and role call for them.
        if (button_->accessRole() == AccessRole::StaticText || !button_->isEnabled()) return {};
        QStringList names{pressAction()};
        if (button_->toggle) names << toggleAction();
        if (button_->accessRole() == AccessRole::ComboBox) names << showMenuAction();
        return names;
    }

    void doAction(const QString& action) override {
        if (!button_->isEnabled() || button_->accessRole() == AccessRole::StaticText) return;
        // Each of the three offered actions runs the same click; any other action name is ignored.
        if (action == pressAction() || action == toggleAction() || action == showMenuAction()) button_->click();
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) return {QStringLiteral("Space")};
        return {};
    }

private:
    // An explicit name wins; a field that shows its value is named by its purpose.
    QString name() const {
        if (const QString set = button_->accessibleName(); !set.isEmpty()) return set;
        const QString text = SpokenText(button_->GetText());
        const QString purpose = SpokenText(button_->purpose);
        const QString tip = SpokenText(button_->toolTip());
        const QString meaning = purpose.isEmpty() ? tip : purpose;
        // A combo box with purpose "Size" showing "Large" is named "Size" and has "Large" as its
        // value. Other roles prefer the text, then the purpose, then the tooltip.
        if (button_->accessRole() == AccessRole::ComboBox) return meaning.isEmpty() ? text : meaning;
        return text.isEmpty() ? meaning : text;
    }

    CBitmapBtn* button_;
};

class MenuAccessible final : public QAccessibleWidget {
public:
    explicit MenuAccessible(QWidget* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}
};

// Objects that are not skinned controls get nullptr, which leaves them to Qt's other factories.
QAccessibleInterface* skinFactory(const QString&, QObject* object) {
    if (auto* button = dynamic_cast<CBitmapBtn*>(object)) return new BitmapBtnAccessible(button);
    if (auto* menu = dynamic_cast<CBmpMenu*>(object)) return new MenuAccessible(menu);
    return nullptr;
}

}  // namespace

void InstallSkinAccessibility() {
    // Qt keeps the factory for the life of the process; one registration serves every window.
    static const bool installed = [] {
        QAccessible::installFactory(skinFactory);
        return true;
    }();
    (void)installed;
}

QString SpokenText(const QString& caption) {
    const QString spoken = CaptionLines(caption);
    QString result;
    result.reserve(spoken.size());
    // A lone '&' is dropped, and "&&" becomes one '&' with its second character skipped. So "Save
    // && E&xit" reads "Save & Exit", and a trailing '&' disappears.
    for (qsizetype i = 0; i < spoken.size(); ++i) {
        if (spoken[i] != QLatin1Char('&')) {
            result += spoken[i];
            continue;
        }
        if (i + 1 < spoken.size() && spoken[i + 1] == QLatin1Char('&')) {
            result += QLatin1Char('&');
            ++i;
        }
    }
    // Line breaks and runs of blanks read as one space.
    return result.simplified();
}

}  // namespace zr::skin

#include "config/pages/macro_manage_dlg.hpp"

#include "config/pages/macro_slot_text.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"

#include <QPainter>
#include <QScreen>
#include <QMouseEvent>
#include <QTimer>

#include <cstring>
#include <memory>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"MACRO_MANAGE";
constexpr int kMacroKeys = kMacroKeyCount;
constexpr int kTextMargin = 20;

// The function menu: top items for G1..G12, then the sub-lists of the three
// groups under the items at these indices.
constexpr int kTopItems[] = {32, 48, 64, 80, 112, 128, 144, 160, 176};
constexpr int kExtraKeyItems[] = {kFunctionStandard, kFunctionDisabled};
struct SubList {
    int index;
    int first;
    int last;
};
constexpr SubList kSubLists[] = {{1, 49, 57}, {2, 65, 67}, {3, 81, 97}};

bool isGroupItem(int code) { return code == 48 || code == 64 || code == 80; }

// No screen reaches this far, so nothing lies under it.
constexpr QPoint kNowhere(-32000, -32000);

QRect onScreen(const QWidget& control) { return {control.mapToGlobal(QPoint(0, 0)), control.size()}; }

}  // namespace

const platform::MessageHandler<CMacroManageDlg> CMacroManageDlg::kMessages[3] = {
    {msg::kCommand, &CMacroManageDlg::onCommand},
    {msg::kMenuChoice, &CMacroManageDlg::onMenuChoice},
    {msg::kMouseMove, &CMacroManageDlg::onMouseMove},
};

CMacroManageDlg::CMacroManageDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus,
                                 MacroEditorRun editMacro, QWidget* parent)
    : QWidget(parent), documents_(documents), menus_(menus), editMacro_(std::move(editMacro)), pointer_(kNowhere) {
    setObjectName(QStringLiteral("MACRO_MANAGE"));
    skin_ = skin::SkinWindow(*this, documents, kSection, skin::Shape::None, skin::Backgrounds::NormalOnly);
    // A G-key lights only by its checked state: at rest and hovered it shows the background.
    const skin::ImageSet images{&skin_.normal, nullptr, &skin_.normal, &skin_.over, &skin_.normal};
    for (int g = 0; g < kGKeys; ++g) {
        const QString number = QString::number(g + 1);
        skin::CBitmapBtn& field = button(g);
        skin::CBitmapBtn& badge = picture(g);
        skin::CreateSkinButton(field, documents, kSection, QStringLiteral("BUTTON_G") + number, images, this, false, 0,
                               kTextMargin);
        skin::CreateSkinButton(badge, documents, kSection, QStringLiteral("PIC_G") + number, images, this, false, 1);
        // Cut from the page's opaque pictures, each covers itself whole: a
        // new label repaints the key alone, not the page and window beneath.
        field.setAttribute(Qt::WA_OpaquePaintEvent);
        badge.setAttribute(Qt::WA_OpaquePaintEvent);
        field.setObjectName(QStringLiteral("BUTTON_G") + number);
        field.SetAccessRole(skin::AccessRole::ComboBox);
        // The field's tooltip later names the chosen macro; what the field is for stays its name.
        field.purpose = field.toolTip();
        badge.setObjectName(QStringLiteral("PIC_G") + number);
    }
    skin_.ReleaseOver();
    // The keys pass their moves on as messages; the page's own come as events.
    setMouseTracking(true);
}

// The open menu is a child of the page and goes with it, after this part of the page.
CMacroManageDlg::~CMacroManageDlg() {
    // Menus are children: the base class's destructor deletes them, when this
    // page can no longer take their last signal. Every menu opened so far,
    // not only the latest, must let go of it.
    for (const skin::CBmpMenu* menu : findChildren<skin::CBmpMenu*>()) disconnect(menu, nullptr, this, nullptr);
}

bool CMacroManageDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QWidget::event(event);
}

void CMacroManageDlg::SetGroup(GroupBlock* group, bool force) {
    const bool changed = group != group_;
    group_ = group;
    if (changed || force) Refresh();
}

void CMacroManageDlg::SetGameMode(bool gameMode) {
    gameMode_ = gameMode;
    for (skin::CBitmapBtn& field : buttons_) field.setEnabled(gameMode);
}

int CMacroManageDlg::FunctionOf(int g) const {
    if (group_ == nullptr || g < 0 || g >= kGKeys) return kFunctionStandard;
    if (g < kMacroKeys) return group_->macros[g].function & 0xFF;
    return group_->exKeyBtnFun[g - kMacroKeys];
}

void CMacroManageDlg::Refresh() {
    if (group_ == nullptr) return;
    for (int g = 0; g < kGKeys; ++g) showFunction(g, FunctionOf(g));
}

void CMacroManageDlg::showFunction(int g, int code) {
    skin::CBitmapBtn& field = button(g);
    field.SetText(functionText(code), kTextMargin, true);
    setChecked(picture(g), code != kFunctionStandard);
    const bool macro = g < kMacroKeys && code == kFunctionMacro;
    field.SetTooltip(macro ? MacroSlotName(group_->macros[g]) : QString());
}

const QString& CMacroManageDlg::functionText(int code) {
    const auto index = static_cast<std::size_t>(code & 0xFF);
    if (!functionTextRead_[index]) {
        functionTexts_[index] = FunctionText(documents_, code & 0xFF);
        functionTextRead_[index] = true;
    }
    return functionTexts_[index];
}

void CMacroManageDlg::setChecked(skin::CBitmapBtn& control, bool checked) {
    if (control.checked == checked) return;
    if (checked) readOverBackground();
    control.checked = checked;
    control.update();
}

int CMacroManageDlg::gKeyOf(std::int64_t handle, bool& isPicture) const {
    for (int g = 0; g < kGKeys; ++g) {
        if (platform::handleOf(&buttons_[static_cast<std::size_t>(g)]) == handle) {
            isPicture = false;
            return g;
        }
        if (platform::handleOf(&pictures_[static_cast<std::size_t>(g)]) == handle) {
            isPicture = true;
            return g;
        }
    }
    return -1;
}

std::int64_t CMacroManageDlg::onCommand(const platform::Message& message) {
    if (message.wParam != msg::kButtonClicked) return 0;
    bool isPicture = false;
    const int g = gKeyOf(message.lParam, isPicture);
    if (g < 0 || group_ == nullptr) return 0;
    if (isPicture && !gameMode_) return 0;
    menus_.close();
    selected_ = g;
    openMenu(g);
    return 0;
}

void CMacroManageDlg::openMenu(int g) {
    skin::CBmpMenu& menu = menus_.open(this, documents_);
    menu.SetMenuPictures(skin::MenuPictures(documents_, QStringLiteral("DownList_1_")));
    menu.SetSubmenuPictures(skin::MenuPictures(documents_, QStringLiteral("DownList_2_")));
    menu.sideInset = 0;
    menu.topInset = 2;
    menu.itemHeight = 25;
    menu.textAlign = 0;
    menu.textMargin = kTextMargin;
    menu.maxRows = 17;
    menu.field = &button(g);
    // Once the menu goes, the key under the mouse lights instead of the chosen one.
    connect(&menu, &QObject::destroyed, this, [this] { UpdateHover(pointer_, true); });
    if (g < kMacroKeys) {
        for (const int code : kTopItems) menu.AppendItem(functionText(code), static_cast<std::uint32_t>(code));
        for (const SubList& list : kSubLists)
            for (int code = list.first; code <= list.last; ++code)
                menu.AddSubItem(list.index, functionText(code), static_cast<std::uint32_t>(code));
    } else {
        for (const int code : kExtraKeyItems) menu.AppendItem(functionText(code), static_cast<std::uint32_t>(code));
    }

    // Opens below the button, or above it when it would leave the screen.
    const QRect field = onScreen(button(g));
    const int items = static_cast<int>(menu.items().size());
    const int rows = menu.maxRows < items ? menu.maxRows : items;
    const int height = rows * menu.itemHeight + 2 * menu.topInset;
    menu.x = field.left() - 2;
    menu.y = field.bottom() + 1 - 4;
    const QScreen* shown = button(g).screen();
    const int screenBottom = shown != nullptr ? shown->availableGeometry().bottom() + 1 : menu.y + height;
    if (menu.y + height > screenBottom) menu.y = field.top() - height + 2;
    menu.Open();
}

std::int64_t CMacroManageDlg::onMenuChoice(const platform::Message& message) {
    menus_.close();
    const int g = selected_;
    if (g < 0 || g >= kGKeys || group_ == nullptr) return 0;
    // The main window may show another profile by the time the editor ends
    // (the keyboard's profile key); the choice belongs to the one it was made in.
    GroupBlock& group = *group_;
    const int top = msg::highWord(message.lParam);
    int code = top;
    if (g < kMacroKeys) {
        if (isGroupItem(top)) code = msg::lowWord(message.lParam);
        MacroSlot& slot = group.macros[g];
        if (code == kFunctionMacro) {
            // The editor works on a copy, so a cancelled edit leaves the key as it was.
            auto copy = std::make_unique<MacroSlot>(slot);
            if (!editMacro_ || !editMacro_(*copy, this)) return 0;
            std::memcpy(&slot, copy.get(), sizeof slot);
        }
        slot.function = code;
    } else {
        group.exKeyBtnFun[g - kMacroKeys] = static_cast<std::uint8_t>(top);
    }
    if (group_ == &group) showFunction(g, code);
    return 0;
}

void CMacroManageDlg::UpdateHover(QPoint screenPoint, bool menuGoing) {
    int active = -1;
    if (!menuGoing && menus_.menu() != nullptr && selected_ != -1) {
        active = selected_;
    } else {
        for (int g = 0; g < kGKeys && active < 0; ++g)
            if (onScreen(button(g)).contains(screenPoint) || onScreen(picture(g)).contains(screenPoint)) active = g;
    }
    for (int g = 0; g < kGKeys; ++g) {
        skin::CBitmapBtn& badge = picture(g);
        if (g == active)
            setChecked(badge, true);
        else if (FunctionOf(g) == kFunctionStandard && badge.checked)
            setChecked(badge, false);
        setChecked(button(g), g == active);
    }
}

std::int64_t CMacroManageDlg::onMouseMove(const platform::Message& message) {
    pointer_ = msg::unpackPoint(message.lParam);
    UpdateHover(pointer_);
    return 0;
}

void CMacroManageDlg::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->globalPosition().toPoint();
    UpdateHover(pointer_);
}

void CMacroManageDlg::leaveEvent(QEvent*) {
    pointer_ = kNowhere;
    UpdateHover(pointer_);
}

void CMacroManageDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, skin_.normal);
    if (overRead_ || overQueued_) return;
    overQueued_ = true;
    QTimer::singleShot(0, this, [this] { readOverBackground(); });
}

// A key shows the over background only while it is checked or pressed: the
// picture is read before the first key is checked, or once the page has
// shown, so that a page whose keys are all at rest shows without it.
void CMacroManageDlg::readOverBackground() {
    if (overRead_) return;
    overRead_ = true;
    skin::LoadOverBackground(skin_, documents_, kSection);
    for (auto* controls : {&buttons_, &pictures_})
        for (skin::CBitmapBtn& control : *controls)
            control.SetPictures(nullptr, nullptr, &skin_.over, nullptr, control.geometry());
}

}  // namespace zr::config

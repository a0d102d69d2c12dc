#include "config/config_dlg.hpp"

#include "config/load_ready_dlg.hpp"
#include "config/pages/macro_edit_dlg.hpp"
#include "config/skin/caption_table.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/tab_order.hpp"
#include "config/window_placement.hpp"
#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/debug_output.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "platform/freed_memory.hpp"
#include "platform/xkb_keyboard_layout.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace zr::config {
namespace {

constexpr QStringView kSection = u"MAIN";

// The skin key of every button, and the buttons that shift by a pixel while pressed.
struct MainButtonEntry {
    MainButton which;
    std::u16string_view key;
    bool pressShift = false;
};
constexpr MainButtonEntry kMainButtons[] = {
    {MainButton::Help, u"BUTTON_HELP"},     {MainButton::Min, u"BUTTON_MIN", true},
    {MainButton::Close, u"BUTTON_CLOSE", true}, {MainButton::Normal, u"BUTTON_NORMAL"},
    {MainButton::Game, u"BUTTON_GAME"},     {MainButton::Macro, u"BUTTON_MACRO"},
    {MainButton::Assign, u"BUTTON_ASSIGN"}, {MainButton::Light, u"BUTTON_LIGHT"},
    {MainButton::Demo, u"BUTTON_DEMO"},     {MainButton::Profile1, u"PROFILE_1"},
    {MainButton::Profile2, u"PROFILE_2"},   {MainButton::Profile3, u"PROFILE_3"},
    {MainButton::Import, u"BUTTON_IMPORT"}, {MainButton::Export, u"BUTTON_EXPORT"},
    {MainButton::Load, u"BUTTON_LOAD"},     {MainButton::Apply, u"BUTTON_APPLY", true},
    {MainButton::Ok, u"BUTTON_OK", true},   {MainButton::Cancel, u"BUTTON_CANCEL", true},
    {MainButton::Reset, u"BUTTON_RESET", true},
};

constexpr bool namesEveryButtonOnce() {
    for (int button = 0; button < kMainButtonCount; ++button) {
        int found = 0;
        for (const MainButtonEntry& entry : kMainButtons) found += static_cast<int>(entry.which) == button ? 1 : 0;
        if (found != 1) return false;
    }
    return std::size(kMainButtons) == static_cast<std::size_t>(kMainButtonCount);
}
static_assert(namesEveryButtonOnce());

// The radio groups; a button's index in its group is the value it stands for.
constexpr MainButton kModeButtons[] = {MainButton::Normal, MainButton::Game};
constexpr MainButton kPageButtons[] = {MainButton::Macro, MainButton::Assign, MainButton::Light, MainButton::Demo};
constexpr MainButton kProfileButtons[] = {MainButton::Profile1, MainButton::Profile2, MainButton::Profile3};
constexpr int kModeCount = static_cast<int>(std::size(kModeButtons));
static_assert(std::size(kPageButtons) == static_cast<std::size_t>(CConfigDlg::kPageCount) &&
              std::size(kProfileButtons) == static_cast<std::size_t>(kGroupCount));

// Where `which` stands in a group; -1 when it is not a member.
int indexIn(std::span<const MainButton> members, MainButton which) {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i] == which) return static_cast<int>(i);
    return -1;
}

const QPoint kMacroPagePlace(37, 106);
const QPoint kKeyboardPlace(66, 106);
const QPoint kKeyPagePlace(71, 371);
const QPoint kLightPagePlace(64, 126);
const QPoint kDemoPagePlace(85, 124);
const QPoint kKeyboardOnKeyPage(63, 156);
const QPoint kKeyboardOnLightingPages(64, 236);

enum Page : int { kMacroPage = 0, kKeyPage = 1, kLightPage = 2, kDemoPage = 3 };

// The main window's boxes, closed with it and centred on it after a display change.
constexpr std::string_view kClosedWithMain[] = {names::kTitleSwitch, names::kTitleMacro, names::kTitleWarning,
                                                names::kTitleProgress};
constexpr std::string_view kCentredOnMain[] = {names::kTitleMacro, names::kTitleWarning, names::kTitleProgress};

void debugLine(std::string_view text) {
    if (platform::debugOutputRequested()) platform::writeStandardError(text);
}

// The lighting block that the mode and profile of `chooser` make active, taken
// from `record`: a keyboard message names the same block in both copies.
LightBlock& lightBlockChosenBy(const ConfigRecord& chooser, ConfigRecord& record) {
    if (chooser.keyboardMode == 1 && chooser.groupId < kGroupCount) return record.groups[chooser.groupId].light;
    return record.normalLight;
}

LightBlock& activeBlockOf(ConfigRecord& record) { return lightBlockChosenBy(record, record); }

}  // namespace

const platform::MessageHandler<CConfigDlg> CConfigDlg::kMessages[8] = {
    {msg::kCommand, &CConfigDlg::onCommand},
    {msg::kClose, &CConfigDlg::onClose},
    {msg::kMenuChoice, &CConfigDlg::onMenuChoice},
    {msg::kUpload, &CConfigDlg::onUpload},
    {msg::kModeChanged, &CConfigDlg::onModeChanged},
    {msg::kProfileChanged, &CConfigDlg::onProfileChanged},
    {msg::kLevelChanged, &CConfigDlg::onLevelChanged},
    {msg::kLightModeChanged, &CConfigDlg::onLightModeChanged},
};

CConfigDlg::CConfigDlg(const std::filesystem::path& programFolder, skin::SkinDocuments documents, Desktop& desktop,
                       QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint),
      programFolder_(programFolder),
      settingsFile_(platform::settingsFile()),
      desktop_(desktop),
      documents_(std::move(documents)),
      saved_(std::make_unique<ConfigRecord>()),
      working_(std::make_unique<ConfigRecord>()) {
    skin_ = skin::SkinWindow(*this, documents_, kSection);
    // Qt clips every repaint inside a shaped widget to its shape, moving and
    // cutting the whole outline once for each control that changes; the
    // window system cuts the window by itself, so the shape goes to it alone
    // (showEvent) and the controls repaint within their own rectangles.
    shape_ = mask();
    clearMask();
    // The background covers the whole window; only a translucent one is cleared first.
    if (!testAttribute(Qt::WA_TranslucentBackground)) setAttribute(Qt::WA_OpaquePaintEvent);
    // The over background gets its captions after the first frame (paintOverCaptions).
    overCaptions_ = skin::MainWindowCaptionRules(documents_);
    QImage notYet;
    skin::PaintCaptionTable(skin_.normal, notYet, documents_, kSection, overCaptions_);
    createButtons();
    createShortcuts();
    loadWorkingCopy();
    *saved_ = *working_;

    selectInGroup(kPageButtons, page_);
    RefreshAll(false);
    skin::ArrangeTabOrder(*this);
    FollowDisplayChanges(*this, [this] { DisplayChanged(); });
    title_.emplace(static_cast<QWidget&>(*this), names::kTitleConfig);
}

CConfigDlg::~CConfigDlg() = default;

void CConfigDlg::createButtons() {
    const skin::ImageSet images = skin_.buttonImages();
    for (const MainButtonEntry& entry : kMainButtons) {
        skin::CreateSkinButton(button(entry.which), documents_, kSection, QStringView(entry.key), images, this, false,
                               1, 0, -1);
        button(entry.which).pressShift = entry.pressShift;
        // Cut from the opaque backgrounds, a button's picture covers it
        // whole, so a change repaints the button alone and not the window
        // beneath it; one that shifts while pressed uncovers a strip of it.
        if (!entry.pressShift) button(entry.which).setAttribute(Qt::WA_OpaquePaintEvent);
    }
    for (const MainButton page : kPageButtons) button(page).SetAccessRole(skin::AccessRole::PageTab);
}

void CConfigDlg::createShortcuts() {
    const auto press = [this](const QKeySequence& keys, MainButton which) {
        auto* shortcut = new QShortcut(keys, this);  // owned by the window
        connect(shortcut, &QShortcut::activated, this, [this, which] {
            if (button(which).isEnabled()) button(which).click();
        });
    };
    for (std::size_t page = 0; page < std::size(kPageButtons); ++page)
        press(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(page))), kPageButtons[page]);
    for (std::size_t profile = 0; profile < std::size(kProfileButtons); ++profile)
        press(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(profile))),
              kProfileButtons[profile]);
    press(QKeySequence(Qt::CTRL | Qt::Key_S), MainButton::Apply);
    press(QKeySequence(Qt::Key_F1), MainButton::Help);
    for (const bool forward : {true, false}) {
        // Ctrl+Tab and Ctrl+Shift+Tab, as the desktop names the next and previous page.
        auto* shortcut = new QShortcut(forward ? QKeySequence::NextChild : QKeySequence::PreviousChild, this);
        connect(shortcut, &QShortcut::activated, this, [this, forward] {
            const int next = (page_ + (forward ? 1 : kPageCount - 1)) % kPageCount;
            button(kPageButtons[next]).click();
        });
    }
}

bool CConfigDlg::EditMacro(MacroSlot& copy, QWidget* parent) {
    // The key-code table and the keyboard layout serve only the macro editor:
    // they are read when it first opens.
    if (!keyNames_)
        keyNames_.emplace(platform::resolveProgramPath(programFolder_, "table.xml"), platform::systemKeyboardLayout());
    const MacroEditorContext context{documents_, MacroEventNamer(documents_, *keyNames_), clock_,
                                     SwitchKeyChooser(documents_, *keyNames_)};
    CMacroEditDlg editor(copy, context, parent);
    return editor.exec() == QDialog::Accepted;
}

// Pages and the keyboard picture are built when first asked for: the first
// frame needs only the page it shows, and a page the user never opens costs
// neither time nor memory. Each is placed where it shows and gets its part of
// the working copy as it is built.
template <class Page, class... Arguments>
void CConfigDlg::buildPage(std::unique_ptr<Page>& page, QPoint place, Arguments&&... arguments) {
    page = std::make_unique<Page>(documents_, menus_, std::forward<Arguments>(arguments)..., this);
    page->hide();
    page->move(place);
    stackPages();
    tabOrderStale_ = true;
}

MacroPage& CConfigDlg::macroPage() {
    if (!macroPage_) {
        buildPage(macroPage_, kMacroPagePlace,
                  [this](MacroSlot& copy, QWidget* parent) { return EditMacro(copy, parent); });
        bindMacroPage(true);
    }
    return *macroPage_;
}

CKeyboardDlg& CConfigDlg::keyboard() {
    if (!keyboard_) buildPage(keyboard_, kKeyboardPlace);
    return *keyboard_;
}

KeyPage& CConfigDlg::keyPage() {
    if (!keyPage_) {
        buildPage(keyPage_, kKeyPagePlace);
        bindKeyPage(true);
    }
    return *keyPage_;
}

CLightOptionDlg& CConfigDlg::lightPage() {
    if (!lightPage_) {
        buildPage(lightPage_, kLightPagePlace);
        lightPage_->SetLightBlock(&activeBlockOf(*working_), true);
    }
    return *lightPage_;
}

CDemoOptionDlg& CConfigDlg::demoPage() {
    if (!demoPage_) {
        buildPage(demoPage_, kDemoPagePlace);
        demoPage_->SetLightBlock(&activeBlockOf(*working_), true);
    }
    return *demoPage_;
}

QWidget& CConfigDlg::pageWidget(int page) {
    switch (page) {
        case kKeyPage: return keyPage();
        case kLightPage: return lightPage();
        case kDemoPage: return demoPage();
        default: break;
    }
    return macroPage();
}

QWidget* CConfigDlg::builtPage(int page) const {
    switch (page) {
        case kKeyPage: return keyPage_.get();
        case kLightPage: return lightPage_.get();
        case kDemoPage: return demoPage_.get();
        default: break;
    }
    return macroPage_.get();
}

// The Tab chain follows what the window holds and where: the pages built since
// it was last arranged, and the keyboard picture, which sits higher on the key
// page than on the lighting pages.
void CConfigDlg::refreshTabOrder() {
    const QPoint place = keyboard_ ? keyboard_->pos() : QPoint();
    if (!tabOrderStale_ && place == keyboardPlace_) return;
    tabOrderStale_ = false;
    keyboardPlace_ = place;
    skin::ArrangeTabOrder(*this);
}

// The order they had when every one was built at the start: the lighting
// pages over the keyboard picture, which lies over the macro page.
void CConfigDlg::stackPages() {
    for (QWidget* each : {static_cast<QWidget*>(macroPage_.get()), static_cast<QWidget*>(keyboard_.get()),
                          static_cast<QWidget*>(keyPage_.get()), static_cast<QWidget*>(lightPage_.get()),
                          static_cast<QWidget*>(demoPage_.get())})
        if (each != nullptr) each->raise();
}

void CConfigDlg::bindMacroPage(bool force) {
    if (!macroPage_) return;
    macroPage_->SetGroup(&working_->groups[working_->groupId], force);
    macroPage_->SetGameMode(working_->keyboardMode != 0);
}

void CConfigDlg::bindKeyPage(bool force) {
    if (!keyPage_) return;
    ConfigRecord& working = *working_;
    GroupBlock& current = working.groups[working.groupId];
    keyPage_->Rebind(&working, &current, current.instance, (working.groupId + 1) % kGroupCount, force);
    keyPage_->SetGameMode(working.keyboardMode != 0);
}

void CConfigDlg::bindLightingPages(bool force) {
    LightBlock& light = activeBlockOf(*working_);
    if (lightPage_) lightPage_->SetLightBlock(&light, force);
    if (demoPage_) demoPage_->SetLightBlock(&light, force);
}

void CConfigDlg::loadWorkingCopy() {
    setDefaults(*working_);
    readRecord(*working_, settingsFile_);
    clamp(*working_);
}

std::vector<skin::CBitmapBtn*> CConfigDlg::group(std::span<const MainButton> members) {
    std::vector<skin::CBitmapBtn*> buttons;
    for (const MainButton member : members) buttons.push_back(&button(member));
    return buttons;
}

void CConfigDlg::selectInGroup(std::span<const MainButton> members, int index) {
    if (index < 0 || index >= static_cast<int>(members.size())) return;
    skin::SelectInGroup(platform::handleOf(&button(members[static_cast<std::size_t>(index)])), group(members));
}

void CConfigDlg::RefreshAll(bool force) {
    ShowPage(page_);
    selectInGroup(kProfileButtons, working_->groupId);
    selectInGroup(kModeButtons, working_->keyboardMode);
    bindMacroPage(force);
    bindKeyPage(force);
    bindLightingPages(force);
}

void CConfigDlg::ShowPage(int page) {
    if (page < 0 || page >= kPageCount) return;
    page_ = page;
    if (page == kLightPage) activeBlockOf(*working_).effectEnabled = 0;
    if (page == kDemoPage) activeBlockOf(*working_).effectEnabled = 1;
    QWidget& shown = pageWidget(page);
    for (int other = 0; other < kPageCount; ++other)
        if (QWidget* built = builtPage(other); built != nullptr && built != &shown) built->hide();
    shown.show();

    // The pages that do not show give the picture up before the shown one takes it.
    if (page != kKeyPage && keyPage_) keyPage_->setKeyboard(nullptr);
    if (page != kLightPage && lightPage_) lightPage_->setKeyboard(nullptr);
    if (page != kDemoPage && demoPage_) demoPage_->setKeyboard(nullptr);
    if (page == kMacroPage) {
        if (keyboard_) {
            keyboard_->notifyWindow = nullptr;
            keyboard_->hide();
        }
        refreshTabOrder();
        return;
    }
    CKeyboardDlg& picture = keyboard();
    switch (page) {
        case kKeyPage:
            picture.notifyWindow = keyPage_.get();
            keyPage_->setKeyboard(&picture);
            picture.move(kKeyboardOnKeyPage);
            break;
        case kLightPage:
            picture.notifyWindow = lightPage_.get();
            lightPage_->setKeyboard(&picture);
            picture.move(kKeyboardOnLightingPages);
            break;
        default:
            picture.notifyWindow = demoPage_.get();
            demoPage_->setKeyboard(&picture);
            picture.move(kKeyboardOnLightingPages);
            break;
    }
    picture.show();
    refreshTabOrder();
}

bool CConfigDlg::event(QEvent* event) {
    return platform::dispatchMessage(*this, kMessages, event) || QDialog::event(event);
}

std::int64_t CConfigDlg::onCommand(const platform::Message& message) {
    menus_.close();
    // The right button only reports itself; it never works a control of this window.
    if (message.wParam == msg::kRightButton) return 0;
    std::optional<MainButton> found;
    for (const MainButtonEntry& entry : kMainButtons)
        if (platform::handleOf(&button(entry.which)) == message.lParam) found = entry.which;
    if (!found) return 0;
    const MainButton which = *found;

    if (const int page = indexIn(kPageButtons, which); page >= 0) {
        selectInGroup(kPageButtons, page);
        ShowPage(page);
        return 0;
    }
    if (const int profile = indexIn(kProfileButtons, which); profile >= 0) {
        working_->groupId = static_cast<std::uint8_t>(profile);
        RefreshAll(false);
        return 0;
    }
    if (const int mode = indexIn(kModeButtons, which); mode >= 0) {
        working_->keyboardMode = static_cast<std::uint8_t>(mode);
        RefreshAll(false);
        return 0;
    }
    switch (which) {
        case MainButton::Ok:
            // A configuration that could not be saved keeps the window open, so nothing is lost.
            if (Apply()) accept();
            break;
        case MainButton::Apply:
            if (lightPage_) lightPage_->StopRecording();
            Apply();
            break;
        case MainButton::Min: showMinimized(); break;
        case MainButton::Help:
            desktop_.openDocument(platform::resolveProgramPath(programFolder_, "Help\\ZR440 html.htm"));
            break;
        case MainButton::Close:
        case MainButton::Cancel: reject(); break;
        case MainButton::Reset: Reset(); break;
        case MainButton::Import: Import(); break;
        case MainButton::Export: Export(); break;
        case MainButton::Load: Upload(); break;
        default: break;
    }
    return 0;
}

void CConfigDlg::Reset() {
    setDefaults(*working_);
    if (page_ == kLightPage) {
        page_ = kDemoPage;
        selectInGroup(kPageButtons, kDemoPage);
    }
    RefreshAll(true);
}

// The settings file first, then the service is asked to send it; without the
// service the file waits for the next download. A file that cannot be
// written is reported and nothing is asked of the service: it would send the
// old file while the user believes the new configuration is on the keyboard.
bool CConfigDlg::Apply() {
    if (!writeRecord(*working_, settingsFile_)) {
        showMessage(BoxText::WriteFailed);
        return false;
    }
    if (platform::titlePresent(names::kTitleHid)) {
        // The box holds its title before the request leaves, so the
        // service's closing message cannot pass it by.
        CLoadFinishDlg box(documents_, this);
        box.SetText(BoxTextString(documents_, BoxText::Download));
        box.SetLoading(true);
        if (platform::post(names::kTitleHid, msg::kDownload)) box.exec();
    }
    *saved_ = *working_;
    return true;
}

void CConfigDlg::Upload() {
    CLoadReadyDlg ready(documents_, this);
    if (ready.exec() != QDialog::Accepted) return;
    if (!platform::titlePresent(names::kTitleHid)) return;
    auto box = std::make_unique<CLoadFinishDlg>(documents_, this);
    box->SetText(BoxTextString(documents_, BoxText::Upload));
    box->SetLoading(true);
    progressBox_ = box.get();
    const bool asked = platform::post(names::kTitleHid, msg::kUpload);
    if (asked) box->exec();
    progressBox_ = nullptr;
    box.reset();
    if (!asked) return;
    loadWorkingCopy();
    RefreshAll(true);
}

void CConfigDlg::Import() {
    const auto path = desktop_.chooseFileToOpen(this);
    if (!path) return;
    // A file that is no configuration would put defaults in place of the
    // user's work; it is refused and the working copy stays.
    const ImportResult imported = importConfiguration(*path, *working_);
    if (!imported) {
        showMessage(imported.refusal == ImportRefusal::notConfiguration ? BoxText::NotConfiguration
                                                                        : BoxText::ReadFailed);
        return;
    }
    RefreshAll(true);
    if (!imported.resetMacroKeys.empty()) showMessage(ResetMacroKeysString(documents_, imported.resetMacroKeys));
}

void CConfigDlg::Export() {
    const auto path = desktop_.chooseFileToSave(this);
    debugLine(path ? "iRet:1\n" : "iRet:2\n");
    if (!path) return;
    if (!exportConfiguration(*working_, *path)) showMessage(BoxText::WriteFailed);
}

void CConfigDlg::showMessage(BoxText text) { showMessage(BoxTextString(documents_, text)); }

void CConfigDlg::showMessage(const QString& text) { ShowMessageBox(documents_, text, this); }

std::int64_t CConfigDlg::onUpload(const platform::Message& message) {
    if (message.wParam == msg::kUploadModeAndProfile) {
        const std::int64_t mode = (message.lParam >> 16) & 0xFFFF;
        const std::int64_t profile = message.lParam & 0xFF;
        if (mode >= kModeCount || profile >= kGroupCount) return 0;
        for (ConfigRecord* copy : {working_.get(), saved_.get()}) {
            copy->keyboardMode = static_cast<std::uint8_t>(mode);
            copy->groupId = static_cast<std::uint8_t>(profile);
        }
        RefreshAll(true);
        return 0;
    }
    if (message.wParam == msg::kUploadPatternRecorded) {
        const std::int64_t pattern = message.lParam;
        if (pattern < 0 || pattern > 1) return 0;
        setDefaults(*saved_);
        readRecord(*saved_, settingsFile_);
        clamp(*saved_);
        const LightBlock& from = activeBlockOf(*saved_);
        LightBlock& to = lightBlockChosenBy(*saved_, *working_);
        to.effectEnabled = from.effectEnabled;
        to.customIndex = from.customIndex;
        std::copy(std::begin(from.customPattern[pattern]), std::end(from.customPattern[pattern]),
                  std::begin(to.customPattern[pattern]));
        if (page_ == kLightPage || page_ == kDemoPage) {
            page_ = kLightPage + (from.effectEnabled != 0 ? 1 : 0);
            selectInGroup(kPageButtons, page_);
        }
        RefreshAll(true);
        return 0;
    }
    if (progressBox_) {
        progressBox_->SetText(BoxTextString(documents_, BoxText::UploadFinished));
        progressBox_->SetLoading(false);
    }
    return 0;
}

std::int64_t CConfigDlg::onModeChanged(const platform::Message& message) {
    if (message.lParam < 0 || message.lParam >= kModeCount) return 0;
    working_->keyboardMode = saved_->keyboardMode = static_cast<std::uint8_t>(message.lParam);
    RefreshAll(false);
    return 0;
}

std::int64_t CConfigDlg::onProfileChanged(const platform::Message& message) {
    if (message.lParam < 0 || message.lParam >= kGroupCount) return 0;
    working_->groupId = saved_->groupId = static_cast<std::uint8_t>(message.lParam);
    RefreshAll(false);
    return 0;
}

// The level goes where the keyboard shows it: to the effect's level when the
// saved block runs an effect that has one, else to the custom patterns' level.
std::int64_t CConfigDlg::onLevelChanged(const platform::Message& message) {
    if (message.lParam < 0 || message.lParam > kTopLevel) return 0;
    const auto level = static_cast<std::uint8_t>(message.lParam);
    LightBlock& working = activeBlockOf(*working_);
    LightBlock& saved = lightBlockChosenBy(*working_, *saved_);
    if (saved.effectEnabled == 1) {
        const int effect = saved.effectMode;
        if (effect < CDemoOptionDlg::kLevelledEffects) working.effectLevel[effect] = saved.effectLevel[effect] = level;
    } else {
        working.customLevel = saved.customLevel = level;
    }
    lightingChanged();
    return 0;
}

std::int64_t CConfigDlg::onLightModeChanged(const platform::Message& message) {
    const bool effect = message.wParam == 1;
    if (message.wParam != 0 && !effect) return 0;
    const int limit = effect ? CDemoOptionDlg::kEffectCount : 2;
    if (message.lParam < 0 || message.lParam >= limit) return 0;
    const auto value = static_cast<std::uint8_t>(message.lParam);
    for (LightBlock* block : {&activeBlockOf(*working_), &lightBlockChosenBy(*working_, *saved_)}) {
        block->effectEnabled = effect ? 1 : 0;
        (effect ? block->effectMode : block->customIndex) = value;
    }
    lightingChanged();
    return 0;
}

void CConfigDlg::lightingChanged() {
    bindLightingPages(true);
    if (lightPage_) lightPage_->StopRecording();
}

std::int64_t CConfigDlg::onMenuChoice(const platform::Message&) {
    menus_.close();
    return 0;
}

std::int64_t CConfigDlg::onClose(const platform::Message&) {
    closeOtherWindows();
    reject();
    return 0;
}

void CConfigDlg::closeOtherWindows() {
    for (const std::string_view title : kClosedWithMain)
        if (platform::titlePresent(title)) platform::post(title, msg::kClose);
}

void CConfigDlg::closeEvent(QCloseEvent* event) {
    closeOtherWindows();
    QDialog::closeEvent(event);
}

void CConfigDlg::DisplayChanged() {
    CentreOnParent(*this);
    const QPoint centre = geometry().center();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible()) continue;
        const std::string title = window->windowTitle().toStdString();
        for (const std::string_view box : kCentredOnMain)
            if (title == box) window->move(centre - QPoint(window->width() / 2, window->height() / 2));
    }
}

void CConfigDlg::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, skin_.normal);
    if (painted_) return;
    painted_ = true;
    // Start-up is measured up to this line.
    debugLine("Config: first frame painted\n");
    QTimer::singleShot(0, this, [this] {
        setIcon();
        paintOverCaptions();
    });
}

// The icon is for the task bar and the window list, never part of the
// window's own picture: it is read once the window shows.
void CConfigDlg::setIcon() {
    setWindowIcon(QIcon(QString::fromStdString(platform::resolveProgramPath(programFolder_, "res\\128.png").string())));
}

// The glowing captions of the hovered buttons take longer to draw than all
// the rest of the start: the window shows first, then draws them one at a
// time between other events, so that it answers the user meanwhile, and
// its buttons get their hover and pressed pictures at the end.
void CConfigDlg::paintOverCaptions() {
    if (overCaption_ < overCaptions_.size()) {
        QImage done;
        skin::PaintCaptionTable(done, skin_.over, documents_, kSection, {&overCaptions_[overCaption_], 1});
        ++overCaption_;
        QTimer::singleShot(0, this, [this] { paintOverCaptions(); });
        return;
    }
    for (skin::CBitmapBtn& each : buttons_) {
        each.SetPictures(nullptr, &skin_.over, &skin_.over, nullptr, each.geometry());
        each.update();
    }
    skin_.ReleaseOver();
    // The start is over: what it decoded, cut and let go of goes back to the system.
    platform::returnFreedMemory();
    overCaptionsPainted_ = true;
}

// Before the window maps: the window system never shows it uncut.
void CConfigDlg::showEvent(QShowEvent* event) {
    if (QWindow* handle = windowHandle(); handle != nullptr && handle->mask() != shape_) handle->setMask(shape_);
    QDialog::showEvent(event);
}

void CConfigDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    menus_.close();
    DragByBackground(*this);
}

// Neither Escape nor Enter closes the window.
void CConfigDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: event->accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

}  // namespace zr::config

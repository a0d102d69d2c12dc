/*
 * Edits the automatic-profile rules in a skinned dialog: one list of rules, one list of running
 * applications without a rule, and buttons for the selected rule's profile and for every other
 * application's profile. Each edit goes through `change`, which writes the settings file and then
 * calls `reload`. `reload` reads the file back and rebuilds both lists and the button states, so
 * the dialog always shows the file rather than its own copy. Clicks and menu choices arrive as
 * platform messages that `event` dispatches through `kMessages`. `menuForOther_` records which
 * button opened the profile menu, so `onMenuChoice` knows which setting to change.
 */
#include "tray/auto_profile_dlg.hpp"

#include "config/skin/button_entry.hpp"
#include "config/skin/caption_table.hpp"
#include "config/skin/captions.hpp"
#include "config/skin/control_messages.hpp"
#include "config/skin/create_skin_button.hpp"
#include "config/skin/skin_fonts.hpp"

#include <QPainter>

#include <cstdio>
#include <utility>

namespace zr::tray {
namespace {

constexpr QStringView kSection = u"AUTO_PROFILE_DLG";
// Profiles use menu ids 0 to 2, so this id cannot collide with them.
constexpr int kKeep = 0xFF;  // the menu item that leaves the profile as it is
constexpr int kButtonTextMargin = 12;

// The list's rectangle comes from the skin's button entry of the same key, shrunk by 2 px on each
// side.
void place(ApplicationListBox& list, const skin::SkinDocuments& documents, QStringView key) {
    // A hair inside the frame the pictures draw around the list.
    list.setGeometry(skin::ParseButtonEntry(documents.button(kSection, key)).rect().adjusted(2, 2, -2, -2));
}

}  // namespace

// `event` consults this table before the normal `QDialog` handling.
const platform::MessageHandler<CAutoProfileDlg> CAutoProfileDlg::kMessages[2] = {
    {msg::kCommand, &CAutoProfileDlg::onCommand},
    {msg::kMenuChoice, &CAutoProfileDlg::onMenuChoice},
};

CAutoProfileDlg::CAutoProfileDlg(skin::SkinDocuments documents, std::filesystem::path settingsFile,
                                 std::vector<std::string> runningApplications, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      documents_(std::move(documents)),
      settingsFile_(std::move(settingsFile)),
      runningNames_(std::move(runningApplications)),
      ruleList_(this),
      runningList_(this) {
    // The skin's images must exist before `paintCaptions` draws into them and before the buttons
    // take their pictures from them.
    skin_ = skin::SkinWindow(*this, documents_, kSection);
    paintCaptions();
    const skin::ImageSet images = skin_.buttonImages();
    skin::CreateSkinButton(add_, documents_, kSection, u"BUTTON_ADD", images, this);
    skin::CreateSkinButton(remove_, documents_, kSection, u"BUTTON_REMOVE", images, this);
    skin::CreateSkinButton(close_, documents_, kSection, u"BUTTON_CLOSE", images, this);
    skin::CreateSkinButton(profile_, documents_, kSection, u"BUTTON_PROFILE", images, this, false, 0);
    skin::CreateSkinButton(other_, documents_, kSection, u"BUTTON_OTHER", images, this, false, 0);
    for (skin::CBitmapBtn* button : {&add_, &remove_, &close_}) button->pressShift = true;
    for (skin::CBitmapBtn* field : {&profile_, &other_}) field->ReadGlobalFont(documents_);
    place(ruleList_, documents_, u"LIST_RULES");
    place(runningList_, documents_, u"LIST_RUNNING");
    for (ApplicationListBox* list : {&ruleList_, &runningList_})
        QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] { showChoices(); });
    setWindowTitle(documents_.string(kSection, u"STR_TITLE"));
    // `reload` comes last because `showChoices` needs the lists and buttons to exist.
    reload();
}

CAutoProfileDlg::~CAutoProfileDlg() = default;

// The button captions are painted with glow through the caption table. The title and headings are
// drawn plainly on both the normal and hover images, and a null image is skipped.
void CAutoProfileDlg::paintCaptions() {
    const int glow = skin::GlowCaptionSize(documents_);
    const skin::CaptionRule rules[] = {
        {QStringLiteral("BUTTON_ADD"), 0, 0, true, glow},
        {QStringLiteral("BUTTON_REMOVE"), 0, 0, true, glow},
        {QStringLiteral("BUTTON_CLOSE"), 0, 0, true, glow},
    };
    skin::PaintCaptionTable(skin_.normal, skin_.over, documents_, kSection, rules);
    const QFont font = skin::PlainCaptionFont(documents_);
    for (QImage* background : {&skin_.normal, &skin_.over}) {
        if (background->isNull()) continue;
        QPainter painter(background);
        for (const QStringView key : {u"STR_TITLE", u"STR_RULES", u"STR_RUNNING", u"STR_OTHER"})
            skin::DrawCaption(painter, Qt::white, font, documents_, kSection, key, skin::kAlignNear);
    }
}

void CAutoProfileDlg::reload() {
    // `rules_` is replaced with the file's content before either list is rebuilt, because
    // `showRunning` filters by it.
    rules_ = readAutoProfileRules(settingsFile_);
    showRules();
    showRunning();
    showChoices();
}

void CAutoProfileDlg::change(const std::function<void(AutoProfileRules&)>& edit) {
    // If the write fails, the error only goes to stderr, and `reload` still runs so the dialog
    // shows what the file really holds.
    const FileResult written = updateAutoProfileRules(settingsFile_, edit);
    if (!written)
        std::fprintf(stderr, "lantern: cannot write the settings file \"%s\": %s\n", settingsFile_.c_str(),
                     written.reason().c_str());
    reload();
}

void CAutoProfileDlg::showRules() {
    // The selected name is kept across the rebuild and reselected by name. If that rule no longer
    // exists, nothing stays selected.
    const QString selected = selectedRule();
    ruleList_.clearRows();
    for (const AutoProfileRule& rule : rules_.rules)
        ruleList_.addRow(QString::fromStdString(rule.application), profileText(rule.profile));
    for (int row = 0; row < ruleList_.count(); ++row)
        if (ruleList_.application(row) == selected) ruleList_.SetCurSel(row);
}

// Applications that have a rule already are not offered again.
void CAutoProfileDlg::showRunning() {
    const QString selected = runningList_.application(runningList_.GetCurSel());
    runningList_.clearRows();
    for (const std::string& name : runningNames_)
        if (rules_.find(name) == nullptr) runningList_.addRow(QString::fromStdString(name));
    for (int row = 0; row < runningList_.count(); ++row)
        if (runningList_.application(row) == selected) runningList_.SetCurSel(row);
}

void CAutoProfileDlg::showChoices() {
    // With no rule selected, the name is empty, so `rule` is null and the profile and remove
    // buttons are disabled.
    const AutoProfileRule* rule = rules_.find(selectedRule().toStdString());
    profile_.SetText(rule == nullptr ? QString() : profileText(rule->profile), kButtonTextMargin);
    profile_.setEnabled(rule != nullptr);
    remove_.setEnabled(rule != nullptr);
    // Add needs a selected running application and room below `kMostAutoProfileRules`.
    add_.setEnabled(runningList_.GetCurSel() >= 0 && rules_.rules.size() < kMostAutoProfileRules);
    other_.SetText(profileText(rules_.otherApplications), kButtonTextMargin);
    for (QWidget* control : {&profile_, &remove_, &add_, &other_}) control->update();
}

QString CAutoProfileDlg::profileText(std::optional<int> profile) const {
    if (!profile) return documents_.string(kSection, u"STR_KEEP");
    // The stored profile is 0-based and the text is 1-based, so profile 0 shows as 1.
    return documents_.string(kSection, u"STR_PROFILE").arg(*profile + 1);
}

QString CAutoProfileDlg::selectedRule() const { return ruleList_.application(ruleList_.GetCurSel()); }

void CAutoProfileDlg::openProfiles(const skin::CBitmapBtn& button, bool withKeep) {
    // The menu opens just under the button, 2 px to its left and overlapping its bottom by 4 px.
    skin::CBmpMenu& menu = menus_.open(this, documents_);
    menu.SetMenuPictures(skin::MenuPictures(documents_, QStringLiteral("AP_ProfileList")));
    const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));
    menu.x = topLeft.x() - 2;
    menu.y = topLeft.y() + button.height() - 4;
    menu.topInset = 2;
    menu.itemHeight = 25;
    menu.textAlign = 0;
    menu.textMargin = 22;
    // Only the menu for other applications offers keeping the current profile, and that item comes
    // first.
    if (withKeep) menu.AppendItem(profileText(std::nullopt), kKeep);
    for (int profile = 0; profile < 3; ++profile)
        menu.AppendItem(profileText(profile), static_cast<std::uint32_t>(profile));
    // This is set before `Open`, because `onMenuChoice` reads it to know which setting the choice
    // is for.
    menuForOther_ = withKeep;
    menu.Open();
}

bool CAutoProfileDlg::event(QEvent* event) {
    // Messages without a handler fall through to `QDialog`.
    return platform::dispatchMessage(*this, kMessages, event) || QDialog::event(event);
}

std::int64_t CAutoProfileDlg::onCommand(const platform::Message& message) {
    if (message.wParam != msg::kButtonClicked) return 0;
    // `lParam` carries the handle of the clicked control, which is compared with each button's
    // handle.
    const std::int64_t control = message.lParam;
    if (control == platform::handleOf(&close_)) {
        menus_.close();
        accept();
    } else if (control == platform::handleOf(&add_) && add_.isEnabled()) {
        const std::string application = runningList_.application(runningList_.GetCurSel()).toStdString();
        if (validApplicationName(application)) {
            change([&](AutoProfileRules& stored) {
                // The check is repeated on the file's rules, which may differ from `rules_`. A
                // name already present, or a full table, adds nothing, and a new rule starts at
                // profile 0.
                if (stored.find(application) == nullptr && stored.rules.size() < kMostAutoProfileRules)
                    stored.set(application, 0);
            });
            // `reload` has already run `showChoices` without this selection, so the new rule is
            // selected here and the buttons are recomputed.
            for (int row = 0; row < ruleList_.count(); ++row)
                if (ruleList_.application(row).toStdString() == application) ruleList_.SetCurSel(row);
            showChoices();
        }
    } else if (control == platform::handleOf(&remove_) && remove_.isEnabled()) {
        const std::string application = selectedRule().toStdString();
        // After the reload, the removed rule's row is gone, so no rule stays selected.
        change([&](AutoProfileRules& stored) { stored.remove(application); });
    } else if (control == platform::handleOf(&profile_) && profile_.isEnabled()) {
        openProfiles(profile_, false);
    } else if (control == platform::handleOf(&other_)) {
        openProfiles(other_, true);
    }
    return 0;
}

std::int64_t CAutoProfileDlg::onMenuChoice(const platform::Message& message) {
    menus_.close();
    // The chosen item's id is in the high word of `lParam`: `kKeep` or a profile from 0 to 2.
    const int id = msg::highWord(message.lParam);
    if (menuForOther_) {
        const std::optional<int> profile = id == kKeep ? std::nullopt : std::optional<int>(id);
        change([&](AutoProfileRules& stored) { stored.otherApplications = profile; });
        return 0;
    }
    const std::string application = selectedRule().toStdString();
    // Without a selected rule or with an id outside 0 to 2, nothing is written.
    if (application.empty() || id < 0 || id > 2) return 0;
    change([&](AutoProfileRules& stored) {
        // A rule that someone else removed in the meantime is not created again.
        if (stored.find(application) != nullptr) stored.set(application, id);
    });
    return 0;
}

void CAutoProfileDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the normal image is drawn here, and the lists and buttons paint themselves as child
    // widgets.
    painter.drawImage(0, 0, skin_.normal);
}

}  // namespace zr::tray

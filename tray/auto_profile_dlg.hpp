#pragma once

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/auto_profile.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "tray/application_list_box.hpp"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zr::tray {

// The skinned dialog of the automatic profiles: the rules with the profile
// each gives, the applications running now to add rules for, and the profile
// every other application gets. Every change is written to the settings file
// at once, under its lock, and the dialog then shows what the file holds, so
// changes made meanwhile by others (zr440ctl auto) are never overwritten.
class CAutoProfileDlg final : public QDialog {
public:
    CAutoProfileDlg(skin::SkinDocuments documents, std::filesystem::path settingsFile,
                    std::vector<std::string> runningApplications, QWidget* parent = nullptr);
    ~CAutoProfileDlg() override;

    const AutoProfileRules& rules() const { return rules_; }
    ApplicationListBox& ruleList() { return ruleList_; }
    ApplicationListBox& runningList() { return runningList_; }
    skin::CBitmapBtn& addButton() { return add_; }
    skin::CBitmapBtn& removeButton() { return remove_; }
    skin::CBitmapBtn& profileButton() { return profile_; }
    skin::CBitmapBtn& otherButton() { return other_; }
    skin::CBitmapBtn& closeButton() { return close_; }
    skin::CBmpMenu* openMenu() const { return menus_.menu(); }

    // Reads the rules again and shows them.
    void reload();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCaptions();
    void change(const std::function<void(AutoProfileRules&)>& edit);
    void showRules();
    void showRunning();
    void showChoices();
    void openProfiles(const skin::CBitmapBtn& button, bool withKeep);
    QString profileText(std::optional<int> profile) const;
    QString selectedRule() const;

    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onMenuChoice(const platform::Message& message);

    skin::SkinDocuments documents_;
    std::filesystem::path settingsFile_;
    std::vector<std::string> runningNames_;
    AutoProfileRules rules_;
    skin::WindowSkin skin_;
    ApplicationListBox ruleList_;
    ApplicationListBox runningList_;
    skin::CBitmapBtn add_;
    skin::CBitmapBtn remove_;
    skin::CBitmapBtn profile_;
    skin::CBitmapBtn other_;
    skin::CBitmapBtn close_;
    skin::MenuSlot menus_;
    bool menuForOther_ = false;

    static const platform::MessageHandler<CAutoProfileDlg> kMessages[2];
};

}  // namespace zr::tray

/*
 * Builds the real dialog classes for a few sections with sample content so the preview shows them
 * filled in. Any other section returns null, and the caller then falls back to its generic window.
 */
#include "tools/skin-preview/preview_dialogs.hpp"

#include "config/box_texts.hpp"
#include "config/load_finish_dlg.hpp"
#include "config/load_ready_dlg.hpp"
#include "config/progress_dlg.hpp"
#include "core/auto_profile.hpp"
#include "tray/auto_profile_dlg.hpp"

#include <QDir>

#include <cstdio>

namespace zr::preview {
namespace {

// Both the loading box and the progress picture show this phase at 40 percent.
constexpr int kDownloadPhase = 2;
constexpr int kPreviewPercent = 40;

// Three rules, a profile for every other application and a few programs
// running, kept in a settings file of the preview's own.
std::unique_ptr<QWidget> MakeAutoProfilePreview(const skin::SkinDocuments& documents) {
    const std::filesystem::path settings = (QDir::tempPath() + QStringLiteral("/skin-preview-auto-profiles.ini")).toStdString();
    // Removed before writing and again once the dialog is built, so the preview starts from no
    // file and leaves none behind.
    std::filesystem::remove(settings);
    const FileResult written = updateAutoProfileRules(settings, [](AutoProfileRules& rules) {
        rules.enabled = true;
        rules.otherApplications = 0;
        rules.set("Cyberpunk2077.exe", 2);
        rules.set("steam_app_1091500", 1);
        rules.set("firefox", 0);
    });
    // A failed write is reported, but the dialog is still built.
    if (!written) std::fprintf(stderr, "skin-preview: %s\n", written.reason().c_str());
    auto dialog = std::make_unique<tray::CAutoProfileDlg>(
        documents, settings, std::vector<std::string>{"alacritty", "Discord", "eldenring.exe", "firefox", "obs"});
    // Preselects the first rule and the second running program so their selected look shows.
    dialog->ruleList().SetCurSel(0);
    dialog->runningList().SetCurSel(1);
    std::filesystem::remove(settings);
    return dialog;
}

}  // namespace

std::unique_ptr<QWidget> MakeDialogPreview(const skin::SkinDocuments& documents, const QString& section) {
    if (section == u"LOAD_FINISH_DLG") {
        auto box = std::make_unique<config::CLoadFinishDlg>(documents);
        box->SetText(config::BoxTextString(documents, config::BoxText::DeviceNotFound));
        return box;
    }
    if (section == u"LOADING_DLG") {
        auto box = std::make_unique<config::CLoadFinishDlg>(documents);
        box->SetText(config::BoxTextString(documents, config::BoxText::Download));
        box->SetLoading(true);
        // The progress view can be absent, so it is updated only when present.
        if (box->progress() != nullptr) box->progress()->Update(kDownloadPhase, kPreviewPercent);
        return box;
    }
    if (section == u"LOAD_READ_DLG") return std::make_unique<config::CLoadReadyDlg>(documents);
    if (section == u"PROGRESS_PIC") {
        auto picture = std::make_unique<config::CPorgressDlg>(documents);
        picture->Update(kDownloadPhase, kPreviewPercent);
        return picture;
    }
    if (section == u"AUTO_PROFILE_DLG") return MakeAutoProfilePreview(documents);
    return nullptr;
}

}  // namespace zr::preview

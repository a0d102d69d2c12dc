#include "tools/skin-preview/preview_dialogs.hpp"

#include "config/box_texts.hpp"
#include "config/load_finish_dlg.hpp"
#include "config/load_ready_dlg.hpp"
#include "config/progress_dlg.hpp"

namespace zr::preview {
namespace {

constexpr int kDownloadPhase = 2;
constexpr int kPreviewPercent = 40;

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
        if (box->progress() != nullptr) box->progress()->Update(kDownloadPhase, kPreviewPercent);
        return box;
    }
    if (section == u"LOAD_READ_DLG") return std::make_unique<config::CLoadReadyDlg>(documents);
    if (section == u"PROGRESS_PIC") {
        auto picture = std::make_unique<config::CPorgressDlg>(documents);
        picture->Update(kDownloadPhase, kPreviewPercent);
        return picture;
    }
    return nullptr;
}

}  // namespace zr::preview

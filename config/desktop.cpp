/*
 * Carries out the desktop requests of the running session: programs are started through the
 * platform launcher, documents open as local-file URLs through QDesktopServices, and both file
 * choices go through one dialog helper whose accept mode picks opening or saving.
 */
#include "config/desktop.hpp"

#include "platform/launch.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace zr::config {
namespace {

std::optional<std::filesystem::path> chooseConfigurationFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString(), QString(), QStringLiteral("Configure File (*.conf)"));
    dialog.setAcceptMode(mode);
    // Saving accepts a new name, while opening takes only an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("conf"));
    // Cancel or an empty selection gives nothing; otherwise the first chosen file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

}  // namespace

void SystemDesktop::startProgram(std::string_view name) { platform::startProgram(name); }

void SystemDesktop::openDocument(const std::filesystem::path& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

std::optional<std::filesystem::path> SystemDesktop::chooseFileToOpen(QWidget* parent) {
    return chooseConfigurationFile(parent, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> SystemDesktop::chooseFileToSave(QWidget* parent) {
    return chooseConfigurationFile(parent, QFileDialog::AcceptSave);
}

}  // namespace zr::config

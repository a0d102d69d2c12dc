#pragma once

#include "support/temp_folder.hpp"

#include <filesystem>
#include <string>

namespace zr::test {

// A program folder of its own that shows the build's program folder
// (build/bin) through links, so a test can take away or spoil one file of it
// without copying the rest. Folders on the way to a changed file become real
// folders of links.
class ProgramFolderCopy {
public:
    explicit ProgramFolderCopy(const std::filesystem::path& original = ZR_BIN_DIR) : original_(original) {
        linkEntriesOf(original_, folder_.path());
    }

    const std::filesystem::path& path() const { return folder_.path(); }

    // `relative` as the program folder names it ("skins/main_normal.jpg").
    void remove(const std::filesystem::path& relative) { std::filesystem::remove(ownFile(relative)); }
    void replace(const std::filesystem::path& relative, const std::string& bytes) {
        const auto file = ownFile(relative);
        std::filesystem::remove(file);
        writeBytes(file, bytes);
    }
    std::string original(const std::filesystem::path& relative) const { return readBytes(original_ / relative); }

private:
    static void linkEntriesOf(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }

    // Turns each linked folder on the way into a real one and gives back the file's place.
    std::filesystem::path ownFile(const std::filesystem::path& relative) {
        std::filesystem::path here = folder_.path();
        std::filesystem::path there = original_;
        for (const auto& part : relative.parent_path()) {
            here /= part;
            there /= part;
            if (std::filesystem::is_symlink(here)) {
                std::filesystem::remove(here);
                std::filesystem::create_directory(here);
                linkEntriesOf(there, here);
            }
        }
        return here / relative.filename();
    }

    std::filesystem::path original_;
    TempFolder folder_;
};

}  // namespace zr::test

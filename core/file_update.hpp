#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// How reading or writing a file went: success, or the reason it failed in
// words a user can act on (the system's "Permission denied", or one of ours
// such as "not a regular file").
class [[nodiscard]] FileResult {
public:
    FileResult() = default;
    static FileResult systemError(int error);
    static FileResult refused(std::string reason);

    explicit operator bool() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }
    // Nothing exists at the path (a reader takes the defaults then).
    bool missing() const { return missing_; }

private:
    std::string reason_;
    bool missing_ = false;
};

// The whole content of a regular file, read without blocking: a FIFO, a
// device or a folder is refused, as is a file that cannot be read.
FileResult readRegularFile(const std::filesystem::path& path, std::string& bytes);
[[nodiscard]] std::optional<std::string> readRegularFile(const std::filesystem::path& path);
// The same, and the real path of the file that was read, as the system
// resolved it when it opened the file: a caller that checks where the file
// lies checks what it read, and a link swapped in meanwhile changes nothing.
FileResult readRegularFile(const std::filesystem::path& path, std::string& bytes, std::filesystem::path& realPath);

// Replaces a file's content in one step that no reader or writer can see half
// done: under an exclusive lock on the file, `change` turns the current bytes
// (empty for a new file) into the new ones, which go to a temporary file in
// the same folder, reach the disk, and are renamed over the file. A new file
// is created with mode 0600; an existing file keeps its mode.
//
// Refused, leaving everything untouched: a file that is not a regular file, a
// file without its owner's write permission (read-only, even for root), a link
// owned by another user than us or root, and a link to nothing (its target is
// never created). A link to a regular file stays a link; the file it names is
// updated. Temporary files left by writers that were killed are removed.
FileResult updateFile(const std::filesystem::path& path, const std::function<std::string(std::string_view)>& change);

// Whether updateFile could replace the file now, told without touching it:
// the refusals above, a folder in which no file can be made, or the reason
// the system gives. A missing file is fine when its folder can take it.
FileResult checkUpdatable(const std::filesystem::path& path);

}  // namespace zr

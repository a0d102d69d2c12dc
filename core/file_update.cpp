#include "core/file_update.hpp"

#include "core/unique_fd.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {
namespace {

// As many links in a row as the kernel follows.
constexpr int kMaxLinkHops = 40;
// mkostemp's six random characters after "<name>.".
constexpr std::size_t kTemporarySuffix = 6;

FileResult notRegular() { return FileResult::refused("not a regular file"); }

FileResult readAll(int fd, std::string& data) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return FileResult::systemError(errno);
    if (!S_ISREG(st.st_mode)) return notRegular();
    // One byte more than the size, so a file that has not grown is read
    // without reallocating.
    data.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileResult::systemError(errno);
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    data.resize(have);
    return {};
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The file a write must change. A link is followed only when it belongs to
// us or to root, as the kernel does in shared folders: a link planted by
// someone else must not steer our write into one of our own files. Resolving
// by hand would bypass the kernel's own check, so we make it here.
FileResult followOwnLinks(std::filesystem::path path, std::filesystem::path& target) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return FileResult::systemError(errno);
            // A new file, unless a link names it: its target is never created.
            if (hop > 0) return FileResult::refused("a link to a missing file");
            target = path;
            return {};
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return {};
        }
        if (st.st_uid != ::getuid() && st.st_uid != 0) return FileResult::refused("a link owned by another user");
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) return FileResult::systemError(ec.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return FileResult::systemError(ELOOP);
}

// Opens the file and takes its lock. When another writer replaced the file
// between our open and our lock, the lock guards a file nobody will look at
// again, so we start over on the new one. Never blocks on a FIFO and never
// follows a link that appeared after the path was resolved.
FileResult openLocked(const std::filesystem::path& path, struct stat& st, UniqueFd& locked) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600));
        if (!fd) return FileResult::systemError(errno);
        if (::fstat(fd.get(), &st) != 0) return FileResult::systemError(errno);
        if (!S_ISREG(st.st_mode)) return notRegular();
        int rc;
        do rc = ::flock(fd.get(), LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0 || ::fstat(fd.get(), &st) != 0) return FileResult::systemError(errno);
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && sameFile(st, now)) {
            locked = std::move(fd);
            return {};
        }
    }
    return FileResult::systemError(EAGAIN);
}

// The owner's write permission plays the part of the read-only attribute: a
// file without it is never replaced, not even by root. A file that only
// another user may write is not ours to replace either.
FileResult checkWritable(const std::filesystem::path& path, const struct stat& st) {
    if ((st.st_mode & S_IWUSR) == 0) return FileResult::refused("the file is read-only");
    if (::access(path.c_str(), W_OK) != 0) return FileResult::systemError(errno);
    return {};
}

bool isTemporaryOf(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + 1 + kTemporarySuffix || entry.substr(0, name.size()) != name ||
        entry[name.size()] != '.')
        return false;
    for (char c : entry.substr(name.size() + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Temporary files of this file that a killed writer left behind. Only the
// holder of the lock writes a temporary file, and we hold it, so every one
// found now is stale.
void removeStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string name = path.filename().string();
    UniqueFd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd) return;
    // The listing's own descriptor is closed on exec like every other one: a
    // program started meanwhile by another thread must not inherit it.
    const int listing = ::fcntl(dirFd.get(), F_DUPFD_CLOEXEC, 0);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        struct stat st {};
        if (::fstatat(dirFd.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::getuid())
            ::unlinkat(dirFd.get(), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool syncFolder(const std::filesystem::path& folder) {
    UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir && ::fsync(dir.get()) == 0;
}

}  // namespace

FileResult FileResult::systemError(int error) {
    FileResult result;
    result.reason_ = std::strerror(error);
    result.missing_ = error == ENOENT;
    return result;
}

FileResult FileResult::refused(std::string reason) {
    FileResult result;
    result.reason_ = std::move(reason);
    return result;
}

FileResult readRegularFile(const std::filesystem::path& path, std::string& bytes) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return FileResult::systemError(errno);
    return readAll(fd.get(), bytes);
}

FileResult readRegularFile(const std::filesystem::path& path, std::string& bytes, std::filesystem::path& realPath) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return FileResult::systemError(errno);
    std::error_code error;
    realPath = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd.get()), error);
    if (error) return FileResult::systemError(error.value());
    return readAll(fd.get(), bytes);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!readRegularFile(path, bytes)) return std::nullopt;
    return bytes;
}

FileResult updateFile(const std::filesystem::path& requested, const std::function<std::string(std::string_view)>& change) {
    std::filesystem::path path;
    if (FileResult followed = followOwnLinks(requested, path); !followed) return followed;
    struct stat st {};
    UniqueFd locked;
    if (FileResult opened = openLocked(path, st, locked); !opened) return opened;
    if (FileResult writable = checkWritable(path, st); !writable) return writable;
    std::string current;
    if (FileResult read = readAll(locked.get(), current); !read) return read;
    const std::string next = change(current);

    removeStaleTemporaries(path);
    std::string temp = path.string() + ".XXXXXX";
    UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out) return FileResult::systemError(errno);
    const bool written = ::fchmod(out.get(), st.st_mode & 07777) == 0 && writeAll(out.get(), next) &&
                         ::fsync(out.get()) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!written) {
        const int error = errno;
        ::unlink(temp.c_str());
        return FileResult::systemError(error);
    }
    syncFolder(path.parent_path());
    return {};
}

FileResult checkUpdatable(const std::filesystem::path& requested) {
    std::filesystem::path path;
    if (FileResult followed = followOwnLinks(requested, path); !followed) return followed;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Opening a folder to write it fails before its kind is looked at.
        if (S_ISDIR(st.st_mode)) return FileResult::systemError(EISDIR);
        if (!S_ISREG(st.st_mode)) return notRegular();
        if (FileResult writable = checkWritable(path, st); !writable) return writable;
    } else if (errno != ENOENT) {
        return FileResult::systemError(errno);
    }
    // The new content is written beside the file and renamed over it.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return FileResult::systemError(errno);
    return {};
}

}  // namespace zr

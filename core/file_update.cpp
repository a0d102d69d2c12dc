#include "core/file_update.hpp"

#include "core/unique_fd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {
namespace {



std::optional<std::string> readAll(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // One byte more than the size, so a file that has not grown is read
    // without reallocating.
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    data.resize(have);
    return data;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens the file and takes its lock. When another writer replaced the file
// between our open and our lock, the lock guards a file nobody will look at
// again, so we start over on the new one.
UniqueFd openLocked(const std::filesystem::path& path, struct stat& st) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
        if (!fd) return UniqueFd();
        int rc;
        do rc = ::flock(fd.get(), LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return UniqueFd();
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && sameFile(st, now)) return fd;
    }
    return UniqueFd();
}

// Writing through a link must change the file it names, not replace the link.
std::filesystem::path resolveLinks(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target;
}

bool syncFolder(const std::filesystem::path& folder) {
    UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir && ::fsync(dir.get()) == 0;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return std::nullopt;
    return readAll(fd.get());
}

bool updateFile(const std::filesystem::path& requested, const std::function<std::string(std::string_view)>& change) {
    const std::filesystem::path path = resolveLinks(requested);
    struct stat st {};
    const UniqueFd locked = openLocked(path, st);
    if (!locked) return false;
    const auto current = readAll(locked.get());
    if (!current) return false;
    const std::string next = change(*current);

    std::string temp = path.string() + ".XXXXXX";
    UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out) return false;
    const bool written = ::fchmod(out.get(), st.st_mode & 07777) == 0 && writeAll(out.get(), next) &&
                         ::fsync(out.get()) == 0;
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

}  // namespace zr

// Directory search and entry queries on POSIX, mapped to attribute bits.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/FileSystem.h"

namespace twinfold::platform {
namespace {

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Hidden follows the dot-name rule: ".profile" is hidden, "." and ".." are not.
bool IsHiddenName(const char* name) { return name[0] == '.' && !IsDotName(name); }

// Just the hidden bit, for entries known without a status query.
std::uint32_t HiddenBit(const char* name) { return IsHiddenName(name) ? kHidden : 0u; }

// Read-only means nobody may write, so root is held back by it too.
std::uint32_t AttributesOf(const struct stat& st, const char* name) {
    std::uint32_t attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= kDirectory;
    // Read-only only when none of the three write bits is set: mode 0644 is writable, 0444 is
    // read-only.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= kReadOnly;
    if (IsHiddenName(name)) attributes |= kHidden;
    return attributes;
}

const char* BaseName(const std::string& path) {
    // "/a/b.txt" gives "b.txt"; a path without a separator is returned whole. The pointer is into
    // `path`'s buffer and lives only as long as it.
    auto slash = path.find_last_of(kSeparator);
    return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

// The entry a directory search reports for `name`, or nothing for the kinds
// that are never listed.
// Without a status query: only when the directory reports the entry's kind.
std::optional<DirEntry> QuickEntry(const struct dirent& found) {
    // Size, time and the read-only bit stay 0. Links, other kinds and DT_UNKNOWN get nothing here,
    // so the caller falls back to a status query.
    if (found.d_type == DT_DIR) return DirEntry{found.d_name, kDirectory | HiddenBit(found.d_name)};
    if (found.d_type == DT_REG) return DirEntry{found.d_name, HiddenBit(found.d_name)};
    return std::nullopt;
}

std::optional<DirEntry> SearchEntry(int dirFd, const char* name) {
    struct stat st {};
    // lstat first, to tell a link from what it leads to.
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        // A link stands for its target file; links to directories are not
        // followed and dangling links are not listed.
        if (fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    } else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    // For a link, `st` now holds the target's status, so size and time are the target's while the
    // name is the link's.
    return DirEntry{name, AttributesOf(st, name), static_cast<std::uint64_t>(st.st_size),
                    static_cast<std::int64_t>(st.st_mtim.tv_sec)};
}

}  // namespace

Result<std::vector<DirEntry>> ReadDirectory(const std::string& dir, Detail detail) {
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return FromErrno(errno);
    std::vector<DirEntry> entries;
    int fd = dirfd(stream);
    // readdir returns null both at the end and on failure; errno, cleared before every call, tells
    // them apart.
    errno = 0;
    while (struct dirent* found = readdir(stream)) {
        // With Detail::Full the quick path is never taken and every entry is queried.
        auto entry = detail == Detail::Kinds ? QuickEntry(*found) : std::nullopt;
        if (!entry) entry = SearchEntry(fd, found->d_name);
        if (entry) entries.push_back(std::move(*entry));
        errno = 0;
    }
    // Kept before closedir, which may change errno.
    int readError = errno;
    closedir(stream);
    if (readError != 0) return FromErrno(readError);
    return entries;
}

std::optional<EntryInfo> QueryEntry(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a file reports the file; an empty path is refused before
    // any query.
    if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
    return EntryInfo{AttributesOf(st, BaseName(path)), static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec)};
}

EntryKind QueryEntryKind(const std::string& path, std::uint32_t* attributes) {
    struct stat st {};
    // lstat: for a link, the kind and attributes are the link's own.
    if (lstat(path.c_str(), &st) != 0) return EntryKind::None;
    if (attributes != nullptr) *attributes = AttributesOf(st, BaseName(path));
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    return EntryKind::Other;
}

bool IsWritable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

bool MayWrite(const EntryStatus& entry) {
    const uid_t user = geteuid();
    if (user == 0) return true;
    // The owner is judged by the owner bit alone, even when group or other bits would allow
    // writing.
    if (entry.owner == user) return (entry.permissions & S_IWUSR) != 0;
    // getgroups(0, nullptr) gives the count and the second call fills the list; the resize keeps
    // only what was filled, and a failure (-1) counts as no groups.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // The effective group is added because getgroups is not guaranteed to include it.
    groups.push_back(getegid());
    if (std::find(groups.begin(), groups.end(), entry.group) != groups.end()) {
        return (entry.permissions & S_IWGRP) != 0;
    }
    return (entry.permissions & S_IWOTH) != 0;
}

// Unchanged here, since POSIX paths name files by their exact case.
std::string DisplayPath(const std::string& path) { return path; }

}  // namespace twinfold::platform

// Open directories and the entries named relative to them.
#include "platform/DirectoryHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>

#include "platform/Posix.h"

namespace twinfold::platform {
namespace {

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOCTTY keeps a terminal from
// becoming the controlling one.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// True only for "." and ".."; names such as ".x" or "..." are ordinary.
bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// DT_UNKNOWN maps to None, which tells the caller that only a status query gives the kind;
// sockets, FIFOs and devices become Other.
EntryKind KindOfType(unsigned char type) {
    switch (type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Directory;
        case DT_LNK:
            return EntryKind::Link;
        case DT_UNKNOWN:
            return EntryKind::None;
        default:
            return EntryKind::Other;
    }
}

// Hands over the names of one block the directory gave.
void VisitNames(const char* block, long length, const std::function<void(ListedName&)>& visit) {
    // One ListedName is reused for every record: `visit` may move its name away, and the next
    // assignment sets it afresh.
    ListedName listed;
    for (long offset = 0; offset < length;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(block + offset);
        // The offset moves on before the dot check, so a skipped record still advances; d_reclen
        // is the record's whole length, padding included.
        offset += entry->d_reclen;
        if (IsDotName(entry->d_name)) continue;
        listed.name = entry->d_name;
        listed.kind = KindOfType(entry->d_type);
        visit(listed);
    }
}

// Keeps `fd` only when it is a regular file (and the `expected` one);
// anything else that was put in a file's place is refused without being read.
Result<File> RegularFileOnly(int fd, const FileIdentity* expected = nullptr) {
    // Adopt takes ownership first, so the descriptor is closed on every refusal below when `file`
    // goes out of scope.
    File file = File::Adopt(fd);
    auto info = file.Info();
    if (!info) return info.error();
    if (info.value().kind != EntryKind::File) return Error{"Not a regular file", EINVAL};
    // The identity is read from the open descriptor itself, so a swap between the caller's status
    // query and the open is caught.
    if (expected != nullptr && info.value().identity != *expected) {
        return Error{"The file was replaced after it was looked at", ESTALE};
    }
    return file;
}

Result<std::string> ReadLinkAt(int dir, const char* name) {
    // readlinkat truncates silently, so a result that fills the buffer may be cut short: a
    // 300-byte target reads 256 bytes, the buffer doubles to 512 and the second read fits.
    std::string target(256, '\0');
    for (;;) {
        ssize_t length = readlinkat(dir, name, target.data(), target.size());
        if (length < 0) return FromErrno(errno);
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
    // Without this guard, self-assignment would close its own descriptor and then keep it.
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DirectoryHandle::~DirectoryHandle() {
    if (fd_ >= 0) close(fd_);
}

Result<DirectoryHandle> DirectoryHandle::Open(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    return DirectoryHandle(fd);
}

Result<DirectoryHandle> DirectoryHandle::OpenChild(const std::string& name) const {
    int fd = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    return DirectoryHandle(fd);
}

Result<DirectoryHandle> DirectoryHandle::OpenPath(const std::string& path) const {
    int fd = openat(fd_, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    return DirectoryHandle(fd);
}

Result<DirectoryHandle> DirectoryHandle::MakeChild(const std::string& name,
                                                   std::uint32_t permissions) const {
    // Only the permission bits reach mkdirat. EEXIST is passed over so that OpenChild decides: a
    // directory opens, while a file or a link at the name fails there.
    if (mkdirat(fd_, name.c_str(), permissions & 07777) != 0 && errno != EEXIST) {
        return FromErrno(errno);
    }
    return OpenChild(name);
}

Result<DirectoryHandle> DirectoryHandle::OpenParent(const FileIdentity& expected) const {
    // The ".." entry is opened through the kernel. The identity check catches a directory moved
    // since the walk entered it, whose ".." now names another parent.
    auto parent = OpenChild("..");
    if (!parent) return parent;
    auto info = parent.value().Info();
    if (!info) return info.error();
    if (info.value().identity != expected) return FromErrno(ESTALE);
    return parent;
}

Result<std::vector<ListedName>> DirectoryHandle::List() const {
    std::vector<ListedName> names;
    if (Status listed = List([&](ListedName& name) { names.push_back(std::move(name)); });
        !listed) {
        return listed.error();
    }
    return names;
}

Status DirectoryHandle::List(const std::function<void(ListedName&)>& visit) const {
    // Rewinds so every call starts at the first entry; this shared position is why one thread at a
    // time may list.
    if (lseek(fd_, 0, SEEK_SET) < 0) return FromErrno(errno);
    // A 32 KiB block, aligned for the 64-bit fields of dirent64; a larger directory takes several
    // reads.
    alignas(8) std::array<char, 32768> block;
    for (;;) {
        ssize_t length = getdents64(fd_, block.data(), block.size());
        // An interrupted read is retried; any other failure ends the listing with that error.
        if (length < 0 && errno == EINTR) continue;
        if (length < 0) return FromErrno(errno);
        if (length == 0) return Ok();
        VisitNames(block.data(), static_cast<long>(length), visit);
    }
}

Result<EntryStatus> DirectoryHandle::InfoOf(const std::string& name, bool follow) const {
    struct stat st {};
    if (fstatat(fd_, name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        return FromErrno(errno);
    }
    return posix::StatusFrom(st);
}

Result<EntryStatus> DirectoryHandle::Info() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0) return FromErrno(errno);
    return posix::StatusFrom(st);
}

Result<File> DirectoryHandle::OpenFile(const std::string& name,
                                       const FileIdentity& expected) const {
    int fd = openat(fd_, name.c_str(), kReadFlags | O_NOFOLLOW);
    if (fd < 0) return FromErrno(errno);
    return RegularFileOnly(fd, &expected);
}

Result<File> DirectoryHandle::OpenFileBeneath(const std::string& relative) const {
    struct open_how how {};
    how.flags = kReadFlags;
    // RESOLVE_BENEATH fails resolution that would leave this directory, by ".." or an absolute
    // link; RESOLVE_NO_MAGICLINKS refuses /proc-style links.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    // openat2 is called through syscall, so the result is a long, and a failure sets errno.
    long fd = syscall(SYS_openat2, fd_, relative.c_str(), &how, sizeof how);
    if (fd < 0) return FromErrno(errno);
    return RegularFileOnly(static_cast<int>(fd));
}

Result<std::string> DirectoryHandle::LinkTarget(const std::string& name) const {
    return ReadLinkAt(fd_, name.c_str());
}

Result<std::string> DirectoryHandle::RealPath() const {
    // The kernel keeps /proc/self/fd/N as a link to the descriptor's resolved path, so reading it
    // gives the directory's present location.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return ReadLinkAt(AT_FDCWD, self.c_str());
}

Status DirectoryHandle::RemoveFile(const std::string& name) const {
    return posix::StatusOf(unlinkat(fd_, name.c_str(), 0));
}

Status DirectoryHandle::RemoveDirectory(const std::string& name) const {
    return posix::StatusOf(unlinkat(fd_, name.c_str(), AT_REMOVEDIR));
}

Result<std::string> DirectoryHandle::ReadLink(const std::string& name) const {
    // Unlike LinkTarget this buffer does not grow: a text of PATH_MAX bytes or more fails.
    std::array<char, PATH_MAX> text;
    ssize_t n = readlinkat(fd_, name.c_str(), text.data(), text.size());
    if (n < 0) return FromErrno(errno);
    // A text that fills the buffer may have been cut short.
    if (static_cast<std::size_t>(n) == text.size()) return FromErrno(ENAMETOOLONG);
    return std::string(text.data(), static_cast<std::size_t>(n));
}

// fsync on a directory descriptor commits its entries, such as a name just renamed into place.
Status DirectoryHandle::Flush() const { return posix::StatusOf(fsync(fd_)); }

}  // namespace twinfold::platform

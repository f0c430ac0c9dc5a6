/*
 * Makes a folder, then checks what really stands at its path, so a new folder and one that was
 * there pass the same tests. The system calls' errors go through refuseToMake, which turns them
 * into a PrivateFolderError.
 */
#include "platform/PrivateFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr mode_t PrivateMode = S_IRWXU;
constexpr mode_t WritableByOthers = S_IWGRP | S_IWOTH;

[[noreturn]] void refuseToMake(const fs::path& folder, int error)
{
    if (error == ENOTDIR || error == EEXIST)
        throw PrivateFolderError("不能创建文件夹 " + folder.string() + "：路径中有一处不是文件夹");
    if (error == EACCES || error == EPERM || error == EROFS)
        throw PrivateFolderError("不能创建文件夹 " + folder.string() + "：没有权限");
    throw PrivateFolderError("不能创建文件夹 " + folder.string());
}

} // namespace

void makePrivateFolder(const fs::path& folder, uid_t owner)
{
    // Goes one level deep: for /tmp/ondalo-1000/config, user 1000's /tmp/ondalo-1000 is made and
    // checked first, and its own parent /tmp takes the other branch.
    if (const fs::path parent = folder.parent_path(); parent == userTempFolder()) {
        makePrivateFolder(parent, owner);
    } else if (!parent.empty()) {
        std::error_code error;
        fs::create_directories(parent, error);
        if (error)
            refuseToMake(folder, error.value());
    }
    // EEXIST is no failure yet: the checks below judge whatever already has the name.
    if (::mkdir(folder.c_str(), PrivateMode) != 0 && errno != EEXIST)
        refuseToMake(folder, errno);
    // Not followed: a link may lead anywhere, another user's folder included.
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        refuseToMake(folder, errno);
    if (S_ISLNK(status.st_mode))
        throw PrivateFolderError("文件夹 " + folder.string() + " 是符号链接，程序不使用它");
    if (!S_ISDIR(status.st_mode))
        throw PrivateFolderError(folder.string() + " 不是文件夹，程序不使用它");
    // Comes before the chmod, which would succeed on another user's folder when run as root.
    if (status.st_uid != owner)
        throw PrivateFolderError("文件夹 " + folder.string() + " 属于另一个用户（用户号 " + std::to_string(status.st_uid)
                                 + "），程序不使用它");
    // Mode 0775 has the group's write bit and becomes 0700; 0755 has neither bit and stays
    // readable by others.
    if ((status.st_mode & WritableByOthers) != 0 && ::chmod(folder.c_str(), PrivateMode) != 0)
        throw PrivateFolderError("不能把文件夹 " + folder.string() + " 设为只有本用户可用");
}

fs::path userTempFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error)
        base = "/tmp";
    return base / ("ondalo-" + std::to_string(::getuid()));
}

#pragma once
// Runs a piece of a test inside a file system of its own: a small tmpfs mounted over a
// folder in a private mount namespace of a child process, so a full disk and a read-only
// file system are real ones and nothing outside the child sees them. Where the machine
// allows no namespaces (some containers), the stage is reported as unavailable.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace valdane::testing {

namespace small_fs_detail {
inline bool WriteProc(const char* file, const std::string& text) {
    int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}
}  // namespace small_fs_detail

struct CStageResult {
    bool staged = false;  // false: the machine could not mount the file system
    bool passed = false;
    std::string text;  // what the body reported
};

// Mounts a tmpfs of `bytes` bytes over `folder` (read-only when asked, after `prepare` has
// filled it), then runs `body` on it. Both run in the child; body returns whether its checks
// held and may write a line of text to report.
inline CStageResult RunOnSmallFileSystem(const std::string& folder, size_t bytes, bool readOnly,
                                         const std::function<void(const std::string&)>& prepare,
                                         const std::function<bool(std::string&)>& body) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return {};
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(pipeFd[0]);
        auto report = [&](char status, const std::string& text) {
            std::string msg = status + text;
            (void)!::write(pipeFd[1], msg.data(), msg.size());
            ::_exit(0);
        };
        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        int flags = CLONE_NEWNS | (uid != 0 ? CLONE_NEWUSER : 0);
        if (::unshare(flags) != 0) report('U', std::strerror(errno));
        if (uid != 0) {
            using small_fs_detail::WriteProc;
            if (!WriteProc("/proc/self/setgroups", "deny") ||
                !WriteProc("/proc/self/uid_map",
                           std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                !WriteProc("/proc/self/gid_map",
                           std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                report('U', "no id maps");
        }
        // Nothing mounted here may reach the parent's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            report('U', std::strerror(errno));
        std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            report('U', std::strerror(errno));
        if (prepare) prepare(folder);
        if (readOnly &&
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            report('U', std::strerror(errno));
        std::string text;
        bool ok = body(text);
        report(ok ? 'P' : 'F', text);
    }
    ::close(pipeFd[1]);
    std::string msg;
    char buf[512];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    CStageResult r;
    if (msg.empty()) {
        r.staged = true;
        r.text = "the child ended without a report";
        return r;
    }
    r.staged = msg[0] != 'U';
    r.passed = msg[0] == 'P';
    r.text = msg.substr(1);
    return r;
}

}  // namespace valdane::testing

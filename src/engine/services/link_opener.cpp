/*
 * Checks links, starts programs without waiting for them, and collects them once they finish. Ids
 * returned by spawnDetached() should reach reapChildren(), because an exited child stays a zombie
 * until it is waited for.
 */
#include "engine/services/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace velox {

namespace {

// The prefix must be lower case, since only the text is lowered.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool isOpenableLink(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) schemeLength = 8;
    else if (startsWithNoCase(url, "http://")) schemeLength = 7;
    else return false;
    if (url.size() == schemeLength || url[schemeLength] == '/') return false; // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could compare as negative and be refused.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

int spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the spawn call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return static_cast<int>(pid);
}

void reapChildren(std::vector<int>& pids) {
    std::erase_if(pids, [](int pid) {
        int status = 0;
        // 0 means still running, so the id stays; it is dropped once collected or when waitpid
        // fails.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace velox

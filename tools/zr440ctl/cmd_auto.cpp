/*
 * Runs the auto command, which lists or edits the automatic profile rules kept in the settings
 * file. list reads the file, treating a missing file as empty text, and prints the rules as text
 * or JSON. Each edit passes a callback to updateAutoProfileRules through change, which turns a
 * failed write into kWriteFailed. Profiles are numbered 1 to 3 on the command line and 0 to 2
 * inside the rules.
 */
#include "core/auto_profile.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <cstdio>
#include <iostream>

namespace zr::ctl {
namespace {

void printRules(const AutoProfileRules& rules) {
    std::cout << "automatic profiles: " << (rules.enabled ? "on" : "off") << "\n";
    std::cout << "other applications: "
              << (rules.otherApplications ? "profile " + std::to_string(*rules.otherApplications + 1) : "keep") << "\n";
    for (const AutoProfileRule& rule : rules.rules) std::cout << "  " << rule.profile + 1 << "  " << rule.application << "\n";
}

void printJson(const AutoProfileRules& rules) {
    std::cout << "{\"enabled\":" << (rules.enabled ? "true" : "false") << ",\"default\":"
              << (rules.otherApplications ? std::to_string(*rules.otherApplications + 1) : "\"keep\"") << ",\"rules\":[";
    for (std::size_t i = 0; i < rules.rules.size(); ++i) {
        std::cout << (i ? "," : "") << "{\"application\":" << jsonString(rules.rules[i].application)
                  << ",\"profile\":" << rules.rules[i].profile + 1 << "}";
    }
    std::cout << "]}\n";
}

// A profile as the user numbers it: 1, 2 or 3.
std::optional<int> profileArgument(const std::string& text) {
    // Only a single character from '1' to '3' is accepted, so "01" and "4" are rejected and "2"
    // gives 1.
    if (text.size() != 1 || text[0] < '1' || text[0] > '3') return std::nullopt;
    return text[0] - '1';
}

int change(const std::function<void(AutoProfileRules&)>& edit) {
    const auto settings = platform::settingsFile();
    if (const FileResult written = updateAutoProfileRules(settings, edit); !written)
        return fail(kWriteFailed, cannot("write", settings, written));
    return kOk;
}

}  // namespace

int runAuto(Args args) {
    const Command& command = findCommand("auto");
    if (args.empty()) return usage(command);
    const std::string& verb = args[0];
    const Args rest = args.subspan(1);
    if (verb == "list") {
        const bool json = rest.size() == 1 && rest[0] == "--json";
        if (!rest.empty() && !json) return usage(command);
        std::string bytes;
        const auto settings = platform::settingsFile();
        // A missing settings file is no error; only other read failures end with kNoFile.
        if (const FileResult read = readRegularFile(settings, bytes); !read && !read.missing())
            return fail(kNoFile, cannot("read", settings, read));
        const AutoProfileRules rules = readAutoProfileRules(ProfileDocument::parse(bytes));
        json ? printJson(rules) : printRules(rules);
        return kOk;
    }
    if ((verb == "on" || verb == "off") && rest.empty())
        return change([&](AutoProfileRules& rules) { rules.enabled = verb == "on"; });
    if (verb == "add" && rest.size() == 2) {
        const auto profile = profileArgument(rest[1]);
        if (!profile) return fail(kUsage, "the profile is 1, 2 or 3, not \"" + rest[1] + "\"");
        if (!validApplicationName(rest[0]))
            return fail(kUsage, "\"" + rest[0] + "\" cannot name an application (empty, too long, control "
                                "characters or spaces at either end)");
        int added = kOk;
        const int written = change([&](AutoProfileRules& rules) {
            // The limit only turns away a new application; one that already has a rule may still
            // change its profile. The refusal goes out through added because the callback returns
            // nothing, and a failed write takes precedence over it.
            if (!rules.find(rest[0]) && rules.rules.size() >= kMostAutoProfileRules) {
                added = fail(kFailed, "there are already " + std::to_string(kMostAutoProfileRules) + " rules");
                return;
            }
            rules.set(rest[0], *profile);
        });
        return written != kOk ? written : added;
    }
    if (verb == "remove" && rest.size() == 1) {
        bool found = false;
        const int written = change([&](AutoProfileRules& rules) { found = rules.remove(rest[0]); });
        if (written != kOk) return written;
        // The write result is checked first; a successful write with no matching rule still ends
        // as kFailed.
        return found ? kOk : fail(kFailed, "no rule for \"" + rest[0] + "\"");
    }
    if (verb == "default" && rest.size() == 1) {
        // keep clears the default, so other applications leave the profile as it is.
        if (rest[0] == "keep") return change([](AutoProfileRules& rules) { rules.otherApplications.reset(); });
        const auto profile = profileArgument(rest[0]);
        if (!profile) return fail(kUsage, "the default is 1, 2, 3 or keep, not \"" + rest[0] + "\"");
        return change([&](AutoProfileRules& rules) { rules.otherApplications = *profile; });
    }
    // Any other verb, or a known verb with the wrong argument count, shows the usage.
    return usage(command);
}

}  // namespace zr::ctl

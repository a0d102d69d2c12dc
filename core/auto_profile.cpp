/*
 * Reads and writes the rules that choose a profile by application name, stored as keys of the
 * auto-profile section of a ProfileDocument. Profiles are stored as the digits 1 to 3 and held as
 * 0 to 2. Rules are stored as rule1, rule2 and so on with no gap, each as "digit,name". find, set
 * and remove match names without regard to ASCII case. updateAutoProfileRules reads the rules,
 * applies a caller's change and writes them back, all inside editProfile.
 */
#include "core/auto_profile.hpp"

#include "core/settings_file.hpp"
#include "core/text_codec.hpp"

#include <algorithm>

namespace zr {
namespace {

constexpr std::string_view kKeyEnabled = "enabled";
constexpr std::string_view kKeyOtherApplications = "otherApps";
constexpr std::size_t kLongestApplicationName = 255;

std::string ruleKey(std::size_t number) { return "rule" + std::to_string(number); }

// Only ASCII letters fold; any other byte, including the bytes of multi-byte UTF-8 characters,
// must match exactly.
char foldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameApplication(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

// Only one digit from 1 to 3 is accepted: "2" gives profile 1, while "0", "4" or "12" give
// nothing.
std::optional<int> storedProfile(std::u16string_view digits) {
    if (digits.size() != 1 || digits[0] < u'1' || digits[0] > u'3') return std::nullopt;
    return digits[0] - u'1';
}

std::optional<AutoProfileRule> parseRule(std::u16string_view value) {
    const std::size_t comma = value.find(u',');
    if (comma == std::u16string_view::npos) return std::nullopt;
    const auto profile = storedProfile(value.substr(0, comma));
    std::u16string_view name = value.substr(comma + 1);
    // "2, game" as a person may write it by hand.
    while (!name.empty() && name.front() == u' ') name.remove_prefix(1);
    std::string application = utf16ToUtf8(name);
    // The profile is checked only after the name is converted; trailing spaces are not trimmed, so
    // "2,game " fails validApplicationName.
    if (!profile || !validApplicationName(application)) return std::nullopt;
    return AutoProfileRule{std::move(application), *profile};
}

}  // namespace

const AutoProfileRule* AutoProfileRules::find(std::string_view application) const {
    const auto at = std::find_if(rules.begin(), rules.end(),
                                 [&](const AutoProfileRule& rule) { return sameApplication(rule.application, application); });
    return at == rules.end() ? nullptr : &*at;
}

void AutoProfileRules::set(std::string_view application, int profile) {
    const auto at = std::find_if(rules.begin(), rules.end(),
                                 [&](const AutoProfileRule& rule) { return sameApplication(rule.application, application); });
    if (at != rules.end()) at->profile = profile;
    else rules.push_back({std::string(application), profile});
}

bool AutoProfileRules::remove(std::string_view application) {
    // Erases every matching rule, and returns true when at least one was erased.
    return std::erase_if(rules, [&](const AutoProfileRule& rule) {
               return sameApplication(rule.application, application);
           }) != 0;
}

// Accepts names of 1 to 255 bytes with no space at either end, valid UTF-8, and no control
// character or DEL.
bool validApplicationName(std::string_view application) {
    if (application.empty() || application.size() > kLongestApplicationName) return false;
    if (application.front() == ' ' || application.back() == ' ') return false;
    if (!isValidUtf8(application)) return false;
    return std::none_of(application.begin(), application.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

AutoProfileRules readAutoProfileRules(const ProfileDocument& document) {
    AutoProfileRules rules;
    // Rules are enabled only when the value parses to exactly 1; an otherApps value outside 1 to
    // 3, including 0, means no profile for other applications.
    if (const auto enabled = document.value(kSectionAutoProfile, kKeyEnabled))
        rules.enabled = parseProfileInt(*enabled, 0) == 1;
    if (const auto other = document.value(kSectionAutoProfile, kKeyOtherApplications))
        rules.otherApplications = storedProfile(*other);
    for (std::size_t number = 1; number <= kMostAutoProfileRules; ++number) {
        const auto value = document.value(kSectionAutoProfile, ruleKey(number));
        // Reading stops at the first missing number, so a rule after a gap is never read; an
        // unreadable or repeated rule is skipped without stopping, and the first rule for a
        // repeated name is kept.
        if (!value) break;
        const auto rule = parseRule(*value);
        if (rule && !rules.find(rule->application)) rules.rules.push_back(*rule);
    }
    return rules;
}

AutoProfileRules readAutoProfileRules(const std::filesystem::path& path) {
    return readAutoProfileRules(loadProfile(path));
}

void writeAutoProfileRules(const AutoProfileRules& rules, ProfileDocument& document) {
    document.set(kSectionAutoProfile, kKeyEnabled, rules.enabled ? "1" : "0");
    document.set(kSectionAutoProfile, kKeyOtherApplications,
                 std::to_string(rules.otherApplications ? *rules.otherApplications + 1 : 0));
    const std::size_t kept = std::min(rules.rules.size(), kMostAutoProfileRules);
    for (std::size_t i = 0; i < kept; ++i) {
        const AutoProfileRule& rule = rules.rules[i];
        // Profile 0 with "game" is written as "1,game", with no space.
        document.set(kSectionAutoProfile, ruleKey(i + 1),
                     std::u16string(1, static_cast<char16_t>(u'1' + rule.profile)) + u"," +
                         utf8ToUtf16(rule.application));
    }
    // Keys above the ones just written are removed, so a shorter list leaves no stale rules
    // behind.
    for (std::size_t number = kept + 1; number <= kMostAutoProfileRules; ++number)
        document.remove(kSectionAutoProfile, ruleKey(number));
}

FileResult updateAutoProfileRules(const std::filesystem::path& path,
                                  const std::function<void(AutoProfileRules&)>& change) {
    return editProfile(path, [&](ProfileDocument& document) {
        AutoProfileRules rules = readAutoProfileRules(document);
        change(rules);
        writeAutoProfileRules(rules, document);
    });
}

}  // namespace zr

/*
 * Plugs a keyboard model into the device service's bus as two interfaces and keeps the model's
 * memory in a file. Reports from the service go to the model, and the model's input reports go
 * back over the vendor interface. The constructor loads or creates the memory, plug announces both
 * interfaces, and receiveReports drains the bus and flags writes. command turns typed lines into
 * model actions, and saveIfChanged writes the file only when something is flagged.
 */
#include "tools/zr440-vkbd/virtual_keyboard.hpp"

#include "hid/record_memory.hpp"
#include "tools/zr440-vkbd/memory_summary.hpp"

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace zr::vkbd {
namespace {

constexpr std::uint8_t kKeyboardInterface = 0;
constexpr std::uint8_t kVendorInterface = 1;
// Both interfaces share their first two values and differ in the last two.
const hid::InterfaceInfo kKeyboardInfo{0x0566, 0x3061, 0x0001, 0x0006};
const hid::InterfaceInfo kVendorInfo{0x0566, 0x3061, 0xFF00, 0x0001};

// Each byte becomes two lowercase digits, high half first, so 0x3A gives "3a" and a 64-byte report
// gives 128 digits.
std::string hexLine(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line;
    for (std::uint8_t b : bytes) {
        line.push_back(kDigits[b >> 4]);
        line.push_back(kDigits[b & 0x0F]);
    }
    return line;
}

// Reads whole numbers only; "3x" or "" are not numbers.
bool readNumber(std::istringstream& in, int& value) {
    std::string word;
    if (!(in >> word)) return false;
    std::size_t used = 0;
    try {
        // Base 0 accepts decimal, 0x-prefixed hex and 0-prefixed octal, so "010" reads as 8. Words
        // that are not numbers, or that overflow int, throw and count as no number.
        value = std::stoi(word, &used, 0);
    } catch (...) {
        return false;
    }
    // Trailing characters make the word fail, e.g. "3x" stops after one of two characters.
    return used == word.size();
}

bool readInRange(std::istringstream& in, int first, int last, int& value) {
    return readNumber(in, value) && value >= first && value <= last;
}

// Memory changes with writes, range preparation and direct commands; reads leave it alone.
bool changesMemory(std::span<const std::uint8_t> report) {
    // Only a report starting 7, 0 counts as a read; a report shorter than two bytes never counts
    // as a change.
    return report.size() >= 2 && !(report[0] == 7 && report[1] == 0);
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(std::optional<std::filesystem::path> memoryFile,
                                 std::optional<std::filesystem::path> logFile)
    : model_([this](std::span<const std::uint8_t> report) { sendInput(report); }), memoryFile_(std::move(memoryFile)) {
    const bool stored = memoryFile_ && std::filesystem::exists(*memoryFile_);
    // A file that exists but fails to load falls back to the factory configuration below.
    const bool loaded = stored && model_.load(*memoryFile_);
    if (stored && !loaded)
        std::fprintf(stderr, "zr440-vkbd: %s is not a memory file; starting with the factory configuration\n",
                     memoryFile_->c_str());
    if (!loaded) startFromFactory();
    // A new memory file holds the factory configuration from the start; a
    // file that is no memory file is replaced only once the memory changes.
    changed_ = memoryFile_ && !stored;
    // The log is appended to; if it cannot be opened, is_open stays false and nothing is logged.
    if (logFile) log_.open(*logFile, std::ios::app);
}

void VirtualKeyboard::startFromFactory() {
    auto defaults = std::make_unique<ConfigRecord>();
    setDefaults(*defaults);
    writeRecordImages(*defaults, VirtualKeyCodes::fromKeyCodeTable(), model_.memory());
}

bool VirtualKeyboard::plug() {
    // Being plugged already counts as success, without a second announce.
    if (client_) return true;
    refused_ = false;
    client_ = hid::BusClient::connect();
    if (!client_) return false;
    if (!client_->announce(kKeyboardInterface, kKeyboardInfo) || !client_->announce(kVendorInterface, kVendorInfo)) {
        // A full bus says so before it closes; the answer may already wait.
        while (client_->receive()) {
        }
        // refused is read before the client is dropped, since it lives on that client.
        refused_ = client_->refused();
        client_.reset();
        return false;
    }
    return true;
}

void VirtualKeyboard::unplug() { client_.reset(); }

void VirtualKeyboard::sendInput(std::span<const std::uint8_t> report) {
    // The model sends the report number first; the bus carries the 64 bytes after it.
    if (client_ && report.size() == 1 + 64) client_->sendReport(kVendorInterface, report.subspan(1));
}

bool VirtualKeyboard::receiveReports() {
    // Being unplugged is not a failure, so the caller reports nothing.
    if (!client_) return true;
    while (const auto packet = client_->receive()) {
        // Packets on either interface count, which lets main see that the bus works; only vendor
        // packets are logged and passed to the model.
        ++reportsReceived_;
        if (packet->interfaceNumber != kVendorInterface) continue;
        if (log_.is_open()) log_ << hexLine(packet->report) << '\n' << std::flush;
        // changed_ only accumulates here; saveIfChanged is what clears it.
        changed_ = changesMemory(packet->report) || changed_;
        model_.receive(packet->report);
    }
    if (!client_->connected()) {
        // Keeping refused lets whyNotPlugged tell a full bus from a closed one after the client is
        // gone.
        refused_ = client_->refused();
        client_.reset();
        return false;
    }
    return true;
}

void VirtualKeyboard::saveIfChanged() {
    if (!changed_ || !memoryFile_) return;
    if (!model_.save(*memoryFile_)) std::fprintf(stderr, "zr440-vkbd: cannot write %s\n", memoryFile_->c_str());
    // The flag is cleared even when the write fails, so the file is written again only after the
    // next change.
    changed_ = false;
}

std::optional<std::string> VirtualKeyboard::command(const std::string& line, bool& quit) {
    std::istringstream in(line);
    std::string verb;
    // A blank line is neither a command nor an error.
    if (!(in >> verb)) return std::nullopt;
    int n = 0;
    if (verb == "quit") {
        quit = true;
    } else if (verb == "plug") {
        // wantsPlugged_ is set before the attempt, so the main loop keeps retrying even when this
        // plug fails.
        wantsPlugged_ = true;
        if (!plug()) return "no device service is listening yet; plugging in when one starts";
    } else if (verb == "unplug") {
        wantsPlugged_ = false;
        unplug();
    } else if (verb == "profile") {
        if (!readInRange(in, 1, 3, n)) return "profile takes 1, 2 or 3";
        model_.switchProfile(n - 1);
    } else if (verb == "mode") {
        std::string mode;
        in >> mode;
        if (mode != "normal" && mode != "game") return "mode takes normal or game";
        model_.switchMode(mode == "game" ? 1 : 0);
    } else if (verb == "effect") {
        if (!readInRange(in, 0, 4, n)) return "effect takes 0 to 4";
        model_.selectEffect(n);
    } else if (verb == "custom") {
        if (!readInRange(in, 1, 2, n)) return "custom takes 1 or 2";
        model_.selectCustomPattern(n - 1);
    } else if (verb == "level") {
        if (!readInRange(in, 0, 4, n)) return "level takes 0 to 4";
        model_.selectLevel(n);
    } else if (verb == "macro") {
        if (!readInRange(in, 1, 12, n)) return "macro takes 1 to 12";
        model_.pressMacroKey(n - 1);
    } else if (verb == "record") {
        if (!readInRange(in, 1, 2, n)) return "record takes the pattern 1 or 2, then key indices 0 to 103";
        std::uint8_t keys[kKeyCount] = {};
        int key = 0;
        while (readInRange(in, 0, kKeyCount - 1, key)) keys[key] = 1;
        if (!in.eof()) return "key indices are 0 to 103";
        model_.recordPattern(n - 1, keys);
    } else if (verb == "show") {
        std::fputs(summarizeMemory(model_.memory()).c_str(), stdout);
        std::fflush(stdout);
    } else if (verb == "event") {
        if (!readInRange(in, 0, 255, n)) return "event takes a code from 0 to 255";
        model_.sendEvent(static_cast<std::uint8_t>(n));
    } else {
        return "unknown command \"" + verb + "\" (see --help)";
    }
    // quit, plug, unplug, macro, event and show leave memory unmarked; every other accepted
    // command marks it for saving. A rejected command has already returned and marks nothing.
    if (verb != "quit" && verb != "plug" && verb != "unplug" && verb != "macro" && verb != "event" && verb != "show")
        changed_ = true;
    return std::nullopt;
}

}  // namespace zr::vkbd

/*
 * Plans and sends a configuration download. planDownload compares two records to decide whether
 * the settings block, and which parts of each profile, go out; sendDownload walks that plan,
 * writing memory images through sendImage and then the direct commands, reporting progress along
 * the way.
 */
#include "hid/download.hpp"

#include "core/bytes.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/pattern_image.hpp"
#include "hid/progress_scale.hpp"
#include "hid/settings_block.hpp"

#include <memory>

namespace zr::hid {
namespace {

template <class Image>
void sendImage(UsbDriver& driver, std::uint32_t first, const Image& image) {
    // Ranges are inclusive: a 64-byte image at 0x100 covers 0x100..0x13F; each is prepared before
    // it is written.
    const std::uint32_t last = first + static_cast<std::uint32_t>(sizeof(Image)) - 1;
    driver.prepareRange(first, last);
    driver.writeRange(first, last, asBytes(image));
}

}  // namespace

DownloadPlan planDownload(const ConfigRecord& previous, const ConfigRecord& current, bool full) {
    DownloadPlan plan;
    plan.settings = full || settingsDiffer(previous, current);
    // A full download sets bits 0..15: the key-table bit and every macro-slot bit.
    for (int g = 0; g < kGroupCount; ++g) plan.masks[g] = full ? 0xFFFF : groupChangeMask(previous, current, g);
    return plan;
}

void sendDownload(UsbDriver& driver, const ConfigRecord& record, const DownloadPlan& plan,
                  const VirtualKeyCodes& codes, const DownloadHooks& hooks) {
    if (plan.settings) {
        // The block is encoded from the record and the driver's current block, then stored back in
        // the driver before it is sent.
        driver.settingsBlock() = encodeSettingsBlock(record, driver.settingsBlock());
        sendImage(driver, kSettingsFirst, driver.settingsBlock());
    }
    // Reported even when the settings block was skipped, so progress always advances the same way.
    hooks.progress(progress::kSettingsSent);
    // One heap image is reused for every slot; a slot whose encoding returns false is not sent.
    auto image = std::make_unique<MacroImage>();
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupBlock& group = record.groups[g];
        if (plan.masks[g] != 0) {
            sendImage(driver, keyTableAddress(g), encodeKeyTable(group, codes));
            for (int j = 0; j < 2; ++j)
                sendImage(driver, patternImageAddress(g, j), encodePatternImage(group.light.customPattern[j]));
        }
        for (int i = 0; i < kMacroKeyCount; ++i) {
            hooks.progress(progress::downloadSlot(g, i));
            // Slot i is bit i + 1; progress is reported for every slot, sent or not.
            if ((plan.masks[g] & (1u << (i + 1))) != 0 && encodeMacroImage(group.macros[i], codes, *image))
                sendImage(driver, macroImageAddress(g, i), *image);
        }
        hooks.progress(progress::profileSent(g));
    }
    driver.setMode(record.keyboardMode);
    driver.setProfile(record.groupId);
    driver.setHotKeys(record);
    hooks.progress(progress::kCommandsSent);
    // Lighting and key levels come from the active light block only.
    const LightBlock& light = activeLight(record);
    driver.setLighting(light);
    driver.setKeyLevels(light);
    hooks.beforeEnd();
    driver.endDownload();
}

}  // namespace zr::hid

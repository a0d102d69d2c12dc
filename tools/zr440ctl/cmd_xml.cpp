/*
 * Diagnostic commands that read XML files the way the suite's programs do. loadDocument decodes a
 * file and parses it into an XmlDocument; runLookup prints one text from it, and runCheckXml
 * reports whether it parsed and how it was decoded.
 */
#include "core/text_codec.hpp"
#include "core/xml_document.hpp"
#include "tools/zr440ctl/command.hpp"

#include <iostream>

namespace zr::ctl {
namespace {

// Trims only spaces at the end: "ab  " becomes "ab", while tabs and leading spaces stay.
std::string withoutTrailingSpace(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct Loaded {
    bool read = false;
    bool wellFormed = false;
    std::string description;
};

// Reads FILE as the programs do; reports why when it cannot be read.
Loaded loadDocument(const std::string& path, XmlDocument& document) {
    XmlDocument::LoadedText text = XmlDocument::loadTextFile(path);
    Loaded loaded;
    loaded.description = withoutTrailingSpace(utf16ToUtf8(text.description));
    // The reason is printed here, so callers just return kNoFile without a message of their own.
    if (!text.ok) {
        fail(kNoFile, "cannot read \"" + path + "\": " + loaded.description);
        return loaded;
    }
    loaded.read = true;
    // read stays true when parsing fails, so check-xml can still print the error and the decoding.
    loaded.wellFormed = document.setDocument(std::move(text.text));
    return loaded;
}

}  // namespace

int runLookup(Args args) {
    if (args.size() != 3) return usage(findCommand("lookup"));
    XmlDocument document;
    if (!loadDocument(args[0], document).read) return kNoFile;
    const std::u16string text = document.lookupText(utf8ToUtf16(args[1]), utf8ToUtf16(args[2]));
    // An empty result is reported as no text and exits kFailed.
    if (text.empty()) return fail(kFailed, "no text for " + args[1] + " / " + args[2] + " in \"" + args[0] + "\"");
    std::cout << utf16ToUtf8(text) << "\n";
    return kOk;
}

int runCheckXml(Args args) {
    if (args.size() != 1) return usage(findCommand("check-xml"));
    XmlDocument document;
    const Loaded loaded = loadDocument(args[0], document);
    if (!loaded.read) return kNoFile;
    std::cout << (loaded.wellFormed ? std::string("well-formed") : utf16ToUtf8(document.errorText())) << "\n";
    std::cout << loaded.description << "\n";
    return loaded.wellFormed ? kOk : kFailed;
}

}  // namespace zr::ctl

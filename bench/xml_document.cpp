// Loading and parsing a large document, and string-table lookups, with
// libexpat parsing the same bytes as the yardstick.
#include "core/text_codec.hpp"
#include "core/xml_document.hpp"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// About `bytes` of UTF-8: a root holding sections of keyed texts with
// attributes, references, comments and CDATA, as the string and skin files are.
std::string generatedDocument(std::size_t bytes) {
    // The loop tests the size only before each section, so the output exceeds bytes by up to one
    // section plus the closing tag.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings>\n";
    for (int section = 0; out.size() < bytes; ++section) {
        out += "  <SECTION_" + std::to_string(section) + " kind=\"dialog\">\n";
        for (int key = 0; key < 40; ++key) {
            // Each key has double- and single-quoted attributes, a two-byte UTF-8 character and
            // three entity references; x is key × 7, so KEY_3 has x="21".
            out += "    <KEY_" + std::to_string(key) + " x=\"" + std::to_string(key * 7) + "\" y='12'>Caf\xC3\xA9 &amp; text " +
                   std::to_string(section) + "/" + std::to_string(key) + " &lt;ok&gt;</KEY_" + std::to_string(key) +
                   ">\n";
        }
        out += "    <!-- notes for translators -->\n    <NOTE><![CDATA[<b>raw</b>]]></NOTE>\n";
        out += "  </SECTION_" + std::to_string(section) + ">\n";
    }
    return out + "</Strings>\n";
}

const std::string& tenMegabytes() {
    // Built once, on first use, and shared by every benchmark here. Each benchmark calls it before
    // its loop, so generation is never timed.
    static const std::string document = generatedDocument(10 * 1024 * 1024);
    return document;
}

// The pid in the name keeps separate benchmark processes apart. Copying is deleted so that only
// one destructor removes the file.
class TempFile {
public:
    explicit TempFile(const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() / ("zr-bench-xml-" + std::to_string(::getpid()) + ".xml")) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any load reads it.
        std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_LoadAndParse10MB(benchmark::State& state) {
    const TempFile file(tenMegabytes());
    for (auto _ : state) {
        zr::XmlDocument document;
        benchmark::DoNotOptimize(document.load(file.path()));
    }
    // Throughput is counted in the UTF-8 bytes of the file, like the other two parsing benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tenMegabytes().size()));
}
BENCHMARK(BM_LoadAndParse10MB)->Unit(benchmark::kMillisecond);

void BM_Parse10MB(benchmark::State& state) {
    // Converted once outside the loop, so only setDocument is timed; the byte count below still
    // uses the UTF-8 size so that the figures compare.
    const std::u16string text = zr::utf8ToUtf16(tenMegabytes());
    for (auto _ : state) {
        zr::XmlDocument document;
        benchmark::DoNotOptimize(document.setDocument(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tenMegabytes().size()));
}
BENCHMARK(BM_Parse10MB)->Unit(benchmark::kMillisecond);

// Expat reports every element and every piece of text; counting them is the
// least work a reader built on it could do.
void BM_ExpatParse10MB(benchmark::State& state) {
    const std::string& bytes = tenMegabytes();
    for (auto _ : state) {
        // The deleter frees the parser at the end of every iteration, whether or not parsing
        // succeeded.
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                  XML_ParserFree);
        std::size_t events = 0;
        // Expat passes this pointer to every handler. The handlers are capture-less lambdas, which
        // convert to the plain function pointers Expat takes.
        XML_SetUserData(parser.get(), &events);
        XML_SetElementHandler(
            parser.get(), [](void* count, const XML_Char*, const XML_Char**) { ++*static_cast<std::size_t*>(count); },
            [](void* count, const XML_Char*) { ++*static_cast<std::size_t*>(count); });
        // Expat may split one run of text into several calls, and each call counts as an event.
        XML_SetCharacterDataHandler(parser.get(),
                                    [](void* count, const XML_Char*, int) { ++*static_cast<std::size_t*>(count); });
        // The whole document is given in one call with isFinal set. Its size, about 10 MiB, fits
        // the int length.
        if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK) {
            state.SkipWithError("expat rejected the document");
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ExpatParse10MB)->Unit(benchmark::kMillisecond);

// A string table of the size the programs ship: 30 sections of 40 keys.
void BM_LookupText10000(benchmark::State& state) {
    zr::XmlDocument document;
    // Parsed once outside the loop, so only lookups are timed.
    document.setDocument(zr::utf8ToUtf16(generatedDocument(60 * 1024)));
    std::vector<std::pair<std::u16string, std::u16string>> keys;
    // Since 7 and 40 share no factor, the keys cycle through all 40. For example, i = 6 asks for
    // SECTION_6 and KEY_2 (42 % 40).
    for (int i = 0; i < 10000; ++i) {
        keys.emplace_back(zr::asciiToUtf16("SECTION_" + std::to_string(i % 30)),
                          zr::asciiToUtf16("KEY_" + std::to_string((i * 7) % 40)));
    }
    for (auto _ : state) {
        std::size_t characters = 0;
        // Summing the lengths gives the loop a result, which DoNotOptimize keeps from being
        // removed.
        for (const auto& [section, key] : keys) characters += document.lookupText(section, key).size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_LookupText10000)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Turns raw bytes into UTF-16 by a declared encoding name. The name is matched, ignoring ASCII
 * case, against a table of Windows encoding names to get a code page. A second table maps the code
 * page to an iconv charset, and iconv converts to UTF-16LE, whose byte pairs are assembled into
 * char16_t units. UTF-32 names bypass both tables and are decoded by hand, and UTF-8 uses the
 * shared codec. Unknown names, unmapped code pages and charsets iconv cannot open all fall back to
 * Windows-1252, and undecodable bytes become U+FFFD rather than stopping the conversion.
 */
#include "core/xml_encoding.hpp"

#include "core/text_codec.hpp"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace zr {
namespace {

// One alias row. Many names share a code page, and every name is stored in lower case because the
// comparison folds only the other side.
struct EncodingName {
    std::string_view name;
    unsigned codePage;
};

// The encoding names Windows knows, with their code pages: the .NET names of
// the code-page list and the aliases of the MIME character-set database.
constexpr std::array<EncodingName, 351> kEncodingNames = {{
    {"utf-8", 65001}, {"unicode-1-1-utf-8", 65001}, {"unicode-2-0-utf-8", 65001}, {"x-unicode-1-1-utf-8", 65001},
    {"x-unicode-2-0-utf-8", 65001}, {"utf-16", 1200}, {"unicode", 1200}, {"ucs-2", 1200}, {"iso-10646-ucs-2", 1200},
    {"csunicode", 1200}, {"unicodefffe", 1201}, {"utf-16be", 1201}, {"utf-16le", 1200}, {"utf-32", 12000},
    {"utf-32le", 12000}, {"utf-32be", 12001}, {"utf-7", 65000}, {"csunicode11utf7", 65000}, {"unicode-1-1-utf-7", 65000},
    {"unicode-2-0-utf-7", 65000}, {"x-unicode-1-1-utf-7", 65000}, {"x-unicode-2-0-utf-7", 65000}, {"us-ascii", 20127},
    {"ascii", 20127}, {"us", 20127}, {"ansi_x3.4-1968", 20127}, {"ansi_x3.4-1986", 20127}, {"cp367", 20127},
    {"csascii", 20127}, {"ibm367", 20127}, {"iso-ir-6", 20127}, {"iso646-us", 20127}, {"iso_646.irv:1991", 20127},
    {"iso-8859-1", 28591}, {"latin1", 28591}, {"l1", 28591}, {"cp819", 28591}, {"csisolatin1", 28591},
    {"ibm819", 28591}, {"iso-ir-100", 28591}, {"iso8859-1", 28591}, {"iso_8859-1", 28591}, {"iso_8859-1:1987", 28591},
    {"iso-8859-2", 28592}, {"latin2", 28592}, {"l2", 28592}, {"csisolatin2", 28592}, {"iso-ir-101", 28592},
    {"iso8859-2", 28592}, {"iso_8859-2", 28592}, {"iso_8859-2:1987", 28592}, {"iso-8859-3", 28593},
    {"latin3", 28593}, {"l3", 28593}, {"csisolatin3", 28593}, {"iso-ir-109", 28593}, {"iso_8859-3", 28593},
    {"iso_8859-3:1988", 28593}, {"iso-8859-4", 28594}, {"latin4", 28594}, {"l4", 28594}, {"csisolatin4", 28594},
    {"iso-ir-110", 28594}, {"iso_8859-4", 28594}, {"iso_8859-4:1988", 28594}, {"iso-8859-5", 28595},
    {"cyrillic", 28595}, {"csisolatincyrillic", 28595}, {"iso-ir-144", 28595}, {"iso_8859-5", 28595},
    {"iso_8859-5:1988", 28595}, {"iso-8859-6", 28596}, {"arabic", 28596}, {"csisolatinarabic", 28596},
    {"ecma-114", 28596}, {"iso-ir-127", 28596}, {"iso_8859-6", 28596}, {"iso_8859-6:1987", 28596},
    {"iso-8859-7", 28597}, {"greek", 28597}, {"greek8", 28597}, {"csisolatingreek", 28597}, {"ecma-118", 28597},
    {"elot_928", 28597}, {"iso-ir-126", 28597}, {"iso_8859-7", 28597}, {"iso_8859-7:1987", 28597},
    {"iso-8859-8", 28598}, {"hebrew", 28598}, {"csisolatinhebrew", 28598}, {"iso-ir-138", 28598}, {"iso_8859-8", 28598},
    {"iso_8859-8:1988", 28598}, {"iso-8859-8 visual", 28598}, {"visual", 28598}, {"iso-8859-8-i", 38598},
    {"logical", 38598}, {"iso-8859-9", 28599}, {"latin5", 28599}, {"l5", 28599}, {"csisolatin5", 28599},
    {"iso-ir-148", 28599}, {"iso_8859-9", 28599}, {"iso_8859-9:1989", 28599}, {"iso-8859-13", 28603},
    {"iso-8859-15", 28605}, {"latin9", 28605}, {"l9", 28605}, {"csisolatin9", 28605}, {"iso_8859-15", 28605},
    {"latin-9", 28605}, {"windows-1250", 1250}, {"x-cp1250", 1250}, {"cp1250", 1250}, {"windows-1251", 1251},
    {"x-cp1251", 1251}, {"cp1251", 1251}, {"windows-1252", 1252}, {"cp1252", 1252}, {"x-ansi", 1252},
    {"windows-1253", 1253}, {"cp1253", 1253}, {"windows-1254", 1254}, {"cp1254", 1254}, {"windows-1255", 1255},
    {"cp1255", 1255}, {"windows-1256", 1256}, {"cp1256", 1256}, {"windows-1257", 1257}, {"cp1257", 1257},
    {"windows-1258", 1258}, {"cp1258", 1258}, {"windows-874", 874}, {"dos-874", 874}, {"tis-620", 874},
    {"iso-8859-11", 874}, {"shift_jis", 932}, {"shift-jis", 932}, {"sjis", 932}, {"ms_kanji", 932},
    {"csshiftjis", 932}, {"cswindows31j", 932}, {"x-ms-cp932", 932}, {"x-sjis", 932}, {"gb2312", 936},
    {"gbk", 936}, {"chinese", 936}, {"cn-gb", 936}, {"csgb2312", 936}, {"csgb231280", 936}, {"csiso58gb231280", 936},
    {"gb2312-80", 936}, {"gb231280", 936}, {"gb_2312-80", 936}, {"iso-ir-58", 936}, {"ks_c_5601-1987", 949},
    {"korean", 949}, {"csksc56011987", 949}, {"iso-ir-149", 949}, {"ks_c_5601", 949}, {"ks_c_5601-1989", 949},
    {"ks_c_5601_1987", 949}, {"ksc5601", 949}, {"ksc_5601", 949}, {"big5", 950}, {"cn-big5", 950},
    {"csbig5", 950}, {"x-x-big5", 950}, {"johab", 1361}, {"euc-jp", 51932}, {"cseucpkdfmtjapanese", 51932},
    {"x-euc", 51932}, {"x-euc-jp", 51932}, {"euc-kr", 949}, {"cseuckr", 949}, {"euc-cn", 51936},
    {"x-euc-cn", 51936}, {"gb18030", 54936}, {"hz-gb-2312", 52936}, {"iso-2022-jp", 50220}, {"csiso2022jp", 50221},
    {"_iso-2022-jp$esc", 50221}, {"_iso-2022-jp$sio", 50222}, {"iso-2022-kr", 50225}, {"csiso2022kr", 50225},
    {"x-cp50227", 50227}, {"koi8-r", 20866}, {"koi", 20866}, {"koi8", 20866}, {"koi8r", 20866}, {"cskoi8r", 20866},
    {"koi8-u", 21866}, {"koi8-ru", 21866}, {"ibm037", 37}, {"cp037", 37}, {"csibm037", 37}, {"ebcdic-cp-ca", 37},
    {"ebcdic-cp-nl", 37}, {"ebcdic-cp-us", 37}, {"ebcdic-cp-wt", 37}, {"ibm437", 437}, {"cp437", 437},
    {"437", 437}, {"cspc8codepage437", 437}, {"ibm500", 500}, {"cp500", 500}, {"csibm500", 500}, {"ebcdic-cp-be", 500},
    {"ebcdic-cp-ch", 500}, {"asmo-708", 708}, {"dos-720", 720}, {"ibm737", 737}, {"ibm775", 775}, {"ibm850", 850},
    {"cp850", 850}, {"ibm852", 852}, {"cp852", 852}, {"ibm855", 855}, {"cp855", 855}, {"ibm857", 857},
    {"cp857", 857}, {"ibm00858", 858}, {"ccsid00858", 858}, {"cp00858", 858}, {"pc-multilingual-850+euro", 858},
    {"ibm860", 860}, {"cp860", 860}, {"ibm861", 861}, {"cp861", 861}, {"dos-862", 862}, {"ibm862", 862},
    {"cp862", 862}, {"ibm863", 863}, {"cp863", 863}, {"ibm864", 864}, {"cp864", 864}, {"ibm865", 865},
    {"cp865", 865}, {"cp866", 866}, {"ibm866", 866}, {"ibm869", 869}, {"cp869", 869}, {"ibm870", 870},
    {"cp870", 870}, {"cp875", 875}, {"x-ebcdic-greekmodern", 875}, {"ibm1026", 1026}, {"cp1026", 1026},
    {"csibm1026", 1026}, {"ibm01047", 1047}, {"ibm01140", 1140}, {"x-ebcdic-cp-us-euro", 1140}, {"ibm01141", 1141},
    {"x-ebcdic-germany-euro", 1141}, {"ibm01142", 1142}, {"x-ebcdic-denmarknorway-euro", 1142}, {"ibm01143", 1143},
    {"x-ebcdic-finlandsweden-euro", 1143}, {"ibm01144", 1144}, {"x-ebcdic-italy-euro", 1144}, {"ibm01145", 1145},
    {"x-ebcdic-spain-euro", 1145}, {"ibm01146", 1146}, {"x-ebcdic-uk-euro", 1146}, {"ibm01147", 1147},
    {"x-ebcdic-france-euro", 1147}, {"ibm01148", 1148}, {"x-ebcdic-international-euro", 1148}, {"ibm01149", 1149},
    {"x-ebcdic-icelandic-euro", 1149}, {"ibm273", 20273}, {"x-ebcdic-germany", 20273}, {"ibm277", 20277},
    {"x-ebcdic-denmarknorway", 20277}, {"ibm278", 20278}, {"x-ebcdic-finlandsweden", 20278}, {"ibm280", 20280},
    {"x-ebcdic-italy", 20280}, {"ibm284", 20284}, {"x-ebcdic-spain", 20284}, {"ibm285", 20285}, {"x-ebcdic-uk", 20285},
    {"ibm290", 20290}, {"x-ebcdic-japanesekatakana", 20290}, {"ibm297", 20297}, {"x-ebcdic-france", 20297},
    {"ibm420", 20420}, {"x-ebcdic-arabic", 20420}, {"ibm423", 20423}, {"x-ebcdic-greek", 20423}, {"ibm424", 20424},
    {"x-ebcdic-hebrew", 20424}, {"x-ebcdic-koreanextended", 20833}, {"ibm-thai", 20838}, {"x-ebcdic-thai", 20838},
    {"ibm871", 20871}, {"x-ebcdic-icelandic", 20871}, {"ibm880", 20880}, {"x-ebcdic-cyrillicrussian", 20880},
    {"ibm905", 20905}, {"x-ebcdic-turkish", 20905}, {"ibm00924", 20924}, {"cp1025", 21025}, {"x-ebcdic-cyrillicserbianbulgarian", 21025},
    {"x-ebcdic-japaneseandkana", 50930}, {"x-ebcdic-japaneseanduscanada", 50931}, {"x-ebcdic-koreanandkoreanextended", 50933},
    {"x-ebcdic-simplifiedchinese", 50935}, {"x-ebcdic-traditionalchinese", 50937}, {"x-ebcdic-japaneseandjapaneselatin", 50939},
    {"macintosh", 10000}, {"x-mac-japanese", 10001}, {"x-mac-chinesetrad", 10002}, {"x-mac-korean", 10003},
    {"x-mac-arabic", 10004}, {"x-mac-hebrew", 10005}, {"x-mac-greek", 10006}, {"x-mac-cyrillic", 10007},
    {"x-mac-chinesesimp", 10008}, {"x-mac-romanian", 10010}, {"x-mac-ukrainian", 10017}, {"x-mac-thai", 10021},
    {"x-mac-ce", 10029}, {"x-mac-icelandic", 10079}, {"x-mac-turkish", 10081}, {"x-mac-croatian", 10082},
    {"x-chinese-cns", 20000}, {"x-cp20001", 20001}, {"x-chinese-eten", 20002}, {"x-cp20003", 20003},
    {"x-cp20004", 20004}, {"x-cp20005", 20005}, {"x-ia5", 20105}, {"x-ia5-german", 20106}, {"x-ia5-swedish", 20107},
    {"x-ia5-norwegian", 20108}, {"x-cp20261", 20261}, {"x-cp20269", 20269}, {"x-cp20936", 20936}, {"x-cp20949", 20949},
    {"x-europa", 29001}, {"x-iscii-de", 57002}, {"x-iscii-be", 57003}, {"x-iscii-ta", 57004}, {"x-iscii-te", 57005},
    {"x-iscii-as", 57006}, {"x-iscii-or", 57007}, {"x-iscii-ka", 57008}, {"x-iscii-ma", 57009}, {"x-iscii-gu", 57010},
    {"x-iscii-pa", 57011},
}};

// Pairs a code page with the charset name given to iconv_open. Several code pages may share one
// charset, as the ISO-2022-JP rows do.
struct CodePageCharset {
    unsigned codePage;
    const char* charset;
};

// The iconv charset that converts each code page. Code pages missing here
// (Mac and ISCII scripts, IA5 variants and other rarities glibc lacks) are
// read as the default code page. So are the UTF-16 code pages: they only
// reach the byte converter when a file names them without a byte-order mark,
// and such a file has lost its zero bytes by then.
constexpr std::array<CodePageCharset, 102> kCharsets = {{
    {37, "IBM037"}, {437, "IBM437"}, {500, "IBM500"}, {708, "ASMO-708"}, {737, "CP737"}, {775, "CP775"},
    {850, "IBM850"}, {852, "IBM852"}, {855, "IBM855"}, {857, "IBM857"}, {858, "IBM858"}, {860, "IBM860"},
    {861, "IBM861"}, {862, "IBM862"}, {863, "IBM863"}, {864, "IBM864"}, {865, "IBM865"}, {866, "IBM866"},
    {869, "IBM869"}, {870, "IBM870"}, {874, "CP874"}, {875, "IBM875"}, {932, "CP932"}, {936, "CP936"},
    {949, "CP949"}, {950, "CP950"}, {1026, "IBM1026"}, {1047, "IBM1047"}, {1140, "IBM1140"}, {1141, "IBM1141"},
    {1142, "IBM1142"}, {1143, "IBM1143"}, {1144, "IBM1144"}, {1145, "IBM1145"}, {1146, "IBM1146"},
    {1147, "IBM1147"}, {1148, "IBM1148"}, {1149, "IBM1149"}, {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"},
    {1253, "CP1253"}, {1254, "CP1254"}, {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"},
    {1361, "JOHAB"}, {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10017, "MAC-UK"}, {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"}, {20000, "EUC-TW"}, {20127, "ANSI_X3.4-1968"}, {20273, "IBM273"}, {20277, "IBM277"},
    {20278, "IBM278"}, {20280, "IBM280"}, {20284, "IBM284"}, {20285, "IBM285"}, {20290, "IBM290"},
    {20297, "IBM297"}, {20420, "IBM420"}, {20423, "IBM423"}, {20424, "IBM424"}, {20866, "KOI8-R"},
    {20871, "IBM871"}, {20880, "IBM880"}, {20905, "IBM905"}, {20936, "EUC-CN"}, {20949, "EUC-KR"},
    {21025, "IBM1025"}, {21866, "KOI8-U"}, {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {38598, "ISO-8859-8"}, {50220, "ISO-2022-JP"},
    {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {50227, "ISO-2022-CN"},
    {50930, "IBM930"}, {50933, "IBM933"}, {50935, "IBM935"}, {50937, "IBM937"}, {50939, "IBM939"},
    {51932, "EUC-JP"}, {51936, "EUC-CN"}, {51949, "EUC-KR"}, {54936, "GB18030"}, {65000, "UTF-7"},
    {65001, "UTF-8"},
}};

// Lowers A to Z only; every other unit, including non-ASCII letters, compares exactly.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Folds only `name`, so `lower` must already be lower-case ASCII, as every table entry and literal
// passed here is. Each byte of `lower` is widened to one unit, so the lengths must match in units.
// For example, "UTF-8" matches "utf-8".
bool equalsFolded(std::string_view lower, std::u16string_view name) {
    if (lower.size() != name.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (static_cast<char16_t>(lower[i]) != foldAscii(name[i])) return false;
    }
    return true;
}

// Owns one iconv descriptor that converts from the given charset to UTF-16LE. Copying is deleted
// so the descriptor is closed once. A failed iconv_open leaves the (iconv_t)-1 sentinel, which
// valid() reports and the destructor skips.
class IconvHandle {
public:
    explicit IconvHandle(const char* from) : handle_(iconv_open("UTF-16LE", from)) {}
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    ~IconvHandle() {
        if (valid()) iconv_close(handle_);
    }
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

// Bytes the charset cannot decode become U+FFFD, one per byte.
std::u16string convertWithIconv(const IconvHandle& converter, std::string_view bytes) {
    std::u16string out;
    // Allows four output bytes per input byte plus slack. If a batch still overflows, iconv
    // reports E2BIG and the loop flushes and continues.
    std::string buffer(bytes.size() * 4 + 16, '\0');
    // POSIX iconv takes a char** for its input; iconv only advances this pointer and reads through
    // it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // Turns the bytes written so far into units, low byte first. The p + 1 < end test reads whole
    // pairs only.
    auto flush = [&](char* end) {
        for (const char* p = buffer.data(); p + 1 < end; p += 2) {
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
        }
    };
    // Each pass rewrites the buffer from its start, so output must be flushed before the next
    // iconv call.
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        flush(outPtr);
        // Any result other than (size_t)-1 means all the input was consumed.
        if (result != static_cast<std::size_t>(-1)) break;
        // The buffer was full; the flush above emptied it, so conversion resumes where iconv
        // stopped.
        if (errno == E2BIG) continue;
        // Any other failure adds one replacement for the byte iconv could not convert.
        out.push_back(kReplacementCharacter);
        // A multibyte sequence truncated at the end of the input therefore yields a single U+FFFD,
        // however many bytes are left.
        if (errno == EINVAL) break;  // cut short at the end
        // Skips exactly one byte and retries, so two bad bytes in a row give two replacements.
        ++in;
        --inLeft;
        // With null input and output, iconv returns the descriptor to its initial shift state.
        // Decoding then resumes after the bad byte as from a fresh start; for stateful charsets
        // this drops any mode set earlier.
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Some converters hold back a last character (Vietnamese combining marks
    // wait for the next base letter) until told that the input has ended.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    // The held-back output goes into the start of the buffer and is flushed like any other batch.
    iconv(converter.get(), nullptr, nullptr, &outPtr, &outLeft);
    flush(outPtr);
    return out;
}

// Reads four bytes per code point in the given byte order and ignores a tail shorter than four
// bytes. For example, the big-endian bytes 00 01 F6 00 give 0x1F600, which becomes the surrogate
// pair D83D DE00.
std::u16string decodeUtf32(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // k counts from the most significant byte: big-endian reads the bytes in order, and
            // little-endian reads them reversed.
            const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            value = (value << 8) | byte;
        }
        // Values above U+10FFFF and surrogate code points cannot be stored as UTF-16 and become
        // U+FFFD.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
        } else if (value > 0xFFFF) {
            // Code points above the BMP are split into a high and a low surrogate, ten bits each.
            value -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
    }
    return out;
}

// A prefix test: any name starting with utf-32 in any case matches, including utf-32le and
// utf-32be.
bool isUtf32Name(std::u16string_view name) { return name.size() >= 6 && equalsFolded("utf-32", name.substr(0, 6)); }

}  // namespace

// Scans the table in order and returns the first equal name. An empty name matches no row, since
// every stored name is non-empty.
unsigned codePageOfEncoding(std::u16string_view name) {
    for (const EncodingName& entry : kEncodingNames) {
        if (equalsFolded(entry.name, name)) return entry.codePage;
    }
    return 0;
}

// Scans the table in order; a code page without a row gets nullptr, which decodeWithCodePage
// treats like the default.
const char* iconvCharsetOfCodePage(unsigned codePage) {
    for (const CodePageCharset& entry : kCharsets) {
        if (entry.codePage == codePage) return entry.charset;
    }
    return nullptr;
}

std::u16string decodeWithCodePage(std::string_view bytes, unsigned codePage) {
    // UTF-8 bypasses iconv and uses the shared codec.
    if (codePage == kUtf8CodePage) return utf8ToUtf16(bytes);
    // The default code page also skips iconv and uses the built-in Windows-1252 decoder. So does
    // any code page without a charset row, or whose converter cannot be opened on this system.
    if (codePage != kDefaultCodePage) {
        if (const char* charset = iconvCharsetOfCodePage(codePage)) {
            // A fresh converter is made per call, so no shift state carries over between
            // documents, and the descriptor closes when this scope ends.
            const IconvHandle converter(charset);
            if (converter.valid()) return convertWithIconv(converter, bytes);
        }
    }
    return windows1252ToUtf16(bytes);
}

std::u16string decodeWithEncoding(std::string_view bytes, std::u16string_view name) {
    // Only an exact utf-32be, in any case, reads big-endian; utf-32, utf-32le and any other utf-32
    // prefix read little-endian.
    if (isUtf32Name(name)) return decodeUtf32(bytes, equalsFolded("utf-32be", name));
    const unsigned codePage = codePageOfEncoding(name);
    // Unknown names get 0 from the table and fall back to the default. For example, "Latin1" gives
    // 28591, which iconv decodes as ISO-8859-1.
    return decodeWithCodePage(bytes, codePage == 0 ? kDefaultCodePage : codePage);
}

}  // namespace zr

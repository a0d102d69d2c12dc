/*
 * Builds the texts of the skin's description files: an XML list of picture files per section, an
 * XML list of button entries per window, and a keyboard layout in INI form with CRLF line ends.
 * Entries are comma-separated, commas are removed from names and tooltips, and rectangles are
 * written as x,y,width,height. Element text is HTML-escaped, but section and element names go in
 * as given.
 */
#include "tools/skin-generator/skin_texts.hpp"

namespace zr::skingen::winskin {
namespace {

using namespace Qt::Literals::StringLiterals;

// Names and tooltips are written by us; a comma in one would shift every
// field after it, so it is dropped rather than written.
QString field(const QString& text) {
    QString clean = text;
    clean.remove(u',');
    return clean;
}

QString rectangleFields(const QRect& rect) {
    // QRect(10, 20, 30, 40) becomes "10,20,30,40".
    return u"%1,%2,%3,%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QByteArray xmlDocument(const QString& root, const QString& body) {
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<"_s + root + u">\n"_s + body + u"</"_s + root + u">\n"_s)
        .toUtf8();
}

QString element(const QString& name, const QString& text, const QString& indent) {
    return indent + u"<"_s + name + u">"_s + text.toHtmlEscaped() + u"</"_s + name + u">\n"_s;
}

}  // namespace

QByteArray skinsDocument(const std::vector<SkinSection>& sections) {
    QString body;
    for (const SkinSection& section : sections) {
        body += u"  <"_s + section.section + u">\n"_s;
        for (const auto& [key, file] : section.pictures) body += element(key, file, u"    "_s);
        body += u"  </"_s + section.section + u">\n"_s;
    }
    return xmlDocument(u"Skins"_s, body);
}

QString buttonEntry(const Control& control) {
    QString entry = field(control.key) + u","_s + rectangleFields(control.rect) + u","_s;
    // A toggle adds one more field before the tooltip, so readers must count fields from the end.
    if (control.toggle) entry += u"TRUE,"_s;
    return entry + field(control.tooltip) + u","_s;
}

QByteArray buttonsDocument(const std::vector<WindowLayout>& layouts) {
    QString body;
    for (const WindowLayout& layout : layouts) {
        // A window without controls gets no section.
        if (layout.controls.empty()) continue;
        body += u"  <"_s + layout.section + u">\n"_s;
        for (const Control& control : layout.controls) body += element(control.key, buttonEntry(control), u"    "_s);
        body += u"  </"_s + layout.section + u">\n"_s;
    }
    return xmlDocument(u"Buttons"_s, body);
}

QByteArray keyboardLayoutFile(const std::vector<KeyCap>& keys) {
    QString text = u"[KEYS]\r\n"_s;
    for (const KeyCap& key : keys) {
        const QString name = field(key.name);
        // Key index 3 named Esc at (5, 6, 40, 40) gives "23=Esc,5,6,40,40,Esc,FALSE". The name is
        // written twice, once as the tooltip.
        text += u"%1=%2,%3,%4,FALSE\r\n"_s.arg(key.index + 20).arg(name, rectangleFields(key.rect), name);
    }
    return text.toUtf8();
}

}  // namespace zr::skingen::winskin

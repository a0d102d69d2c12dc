/*
 * Builds one skinned button from its button-document entry, its pictures and its string-table
 * text.
 */
#include "config/skin/create_skin_button.hpp"

#include "config/skin/button_entry.hpp"

namespace zr::skin {

void CreateSkinButton(CBitmapBtn& button, const SkinDocuments& documents, QStringView section, QStringView key,
                      const ImageSet& images, QWidget* parent, bool caption, int alignment, int margin,
                      int textHeight) {
    const ButtonEntry entry = ParseButtonEntry(documents.button(section, key));
    const QRect rect = entry.rect();
    // The button is given its parent before its geometry, so the entry's rectangle is placed in
    // the parent's coordinates.
    button.setParent(parent);
    button.ReadGlobalFont(documents);
    button.setGeometry(rect);
    button.SetPictures(images.normal, images.hover, images.pressed, images.disabled, rect);
    button.toggle = entry.toggle;
    button.SetTooltip(entry.tooltip);
    // Without a caption, the string-table text is stored in `purpose` and is not drawn.
    if (caption)
        button.SetText(documents.string(section, key), margin, true);
    else
        button.purpose = documents.string(section, key);
    button.textAlign = alignment;
    if (textHeight != -1) button.textHeight = textHeight;
    // Changing a widget's parent hides it, so the button has to be shown explicitly at the end.
    button.show();
}

}  // namespace zr::skin

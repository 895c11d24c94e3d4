#pragma once

#include "image_view.h"
namespace trasa {

// Gives the picture its context menu: "Uložit obrázek…" (also Ctrl+S) saves it as PNG, "Zvětšit"
// (also Ctrl++) magnifies it. Before the first painting there is no picture, and both are disabled.
void installPictureMenu(ImageView& view);

} // namespace trasa

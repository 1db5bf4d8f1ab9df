#pragma once

#include <optional>

#include "text/gbk_literal.h"
#include "text/text_types.h"

namespace quillet::mainWindowLook {

// The arguments the main window gives SyntaxEditor::attach after the two
// identities: its own font and size for every style; style 1's size
// increase and the five colours stay absent, so their defaults apply.
inline constexpr std::optional<int> kStyle1SizeIncrease = std::nullopt;
inline Text fontName() {
    return gbk("黑体");
}
inline constexpr int kFontSize = 15;

}  // namespace quillet::mainWindowLook

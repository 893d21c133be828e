#include "engine/render/Texture.h"

#include <cassert>

namespace engine {

Texture2D::Texture2D(Image image, bool generateMipmaps) : generateMipmaps_(generateMipmaps) {
    levels_.push_back(std::move(image));
}

Texture2D::Texture2D(std::vector<Image> mipChain) : levels_(std::move(mipChain)) {
    assert(!levels_.empty());
}

void Texture2D::SetImage(Image image) {
    levels_.clear();
    levels_.push_back(std::move(image));
    ++version_;
}

} // namespace engine

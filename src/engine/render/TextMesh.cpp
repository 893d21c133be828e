/*
 * Keeps the text registered while enabled; the destructor also removes it, so no dangling pointer
 * stays behind.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

TextMesh::~TextMesh() {
    RenderRegistry<TextMesh>::Remove(this);
}

void TextMesh::OnEnable() {
    RenderRegistry<TextMesh>::Add(this);
}

void TextMesh::OnDisable() {
    RenderRegistry<TextMesh>::Remove(this);
}

} // namespace engine

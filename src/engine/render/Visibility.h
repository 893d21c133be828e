#pragma once

namespace engine {

class MeshRenderer;

// Whether an enabled renderer's mesh lies at least partly inside the view of some enabled
// camera that draws its layer. Only geometry counts, not what hides it, and no frame needs to be
// drawn: headless runs take a screen camera at 16:9, as a window would show it.
bool IsVisibleToAnyCamera(const MeshRenderer& renderer);

} // namespace engine

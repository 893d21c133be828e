/*
 * Requests the menu scene first, then sends the publisher's advert request.
 */
#include "game/StartupLoading.h"

#include "engine/core/Engine.h"
#include "publisher/PublisherBridge.h"

void loading::Start() {
    engine::Engine::Current().scenes().LoadScene(menuBuildIndex);
    PublisherBridge::Send("ADShowNative", "102");
}

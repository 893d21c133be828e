/*
 * Keeps weak handles to registered offers and switches them off every frame while videos are
 * hidden, after their owners have updated.
 */
#include "game/parent/VideoOfferSwitch.h"

#include "engine/core/GameObject.h"
#include "game/parent/ParentSettings.h"

void VideoOfferSwitch::Add(engine::GameObject* offer, std::function<bool()> wanted) {
    if (offer)
        offers_.push_back({engine::Weak<engine::GameObject>(offer), std::move(wanted)});
}

void VideoOfferSwitch::Apply(bool hidden) {
    // Only the change from hidden to shown turns offers on; applying false again leaves them as
    // their owners set them.
    const bool shownAgain = hidden_ && !hidden;
    hidden_ = hidden;
    for (const Entry& entry : offers_) {
        engine::GameObject* offer = entry.offer.get();
        if (!offer)
            continue;
        if (hidden)
            offer->SetActive(false);
        else if (shownAgain && (!entry.wanted || entry.wanted()))
            offer->SetActive(true);
    }
}

void VideoOfferSwitch::LateUpdate() {
    // After every owner's update of the frame, so nothing shown in between is drawn.
    const bool hidden = ParentSettings::VideosHidden();
    if (hidden || hidden != hidden_)
        Apply(hidden);
}

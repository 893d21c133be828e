#pragma once

#include "engine/core/Component.h"

// The start-up scene's component (the class keeps the scene's lower-case name; the file has
// another so that it cannot clash with Loading.h where file names ignore case). When it starts
// it loads the menu and asks the publisher's service for the start-up native advert.
class loading : public engine::Component {
public:
    static constexpr int menuBuildIndex = 1;

    void Start() override;
};

#pragma once

#include "engine/core/Routine.h"
#include "engine/input/Input.h"

#include <string>
#include <utility>

// A wait for routines that ends in the first frame the named button is held
// (`co_await WaitForPress("Jump")`); it ends at once if the button is held already.
struct WaitForPress : engine::WaitUntil {
    explicit WaitForPress(std::string buttonName)
        : engine::WaitUntil{[name = std::move(buttonName)] {
              return engine::Input::GetButton(name);
          }} {}
};

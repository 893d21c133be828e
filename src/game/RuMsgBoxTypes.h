#pragma once

#include <functional>

// The kinds of question the message box asks and the answers it gives.
enum class RuMsgBoxType { YES_NO = 0, OK = 1, COUNTDOWN = 2, ADVERT = 3 };

// ADVERT means the player watched the box's reward video to the end.
enum class RuMsgBoxResponse { YES = 0, NO = 1, OK = 2, ADVERT = 3 };

// Called once with the player's answer, on the main thread.
using RuMsgBoxHandler = std::function<void(RuMsgBoxResponse)>;

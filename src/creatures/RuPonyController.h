#pragma once

#include "creatures/RuAIController.h"

// The pony companion. Its walking, riding and chat behaviour join with the other creatures; the
// class exists now because building refuses to place a block onto the pony.
class RuPonyController : public RuAIController {};

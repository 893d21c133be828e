#pragma once

#include <string_view>
#include <vector>

class AIHappiness;
class Chat;
class CreatureManager;
class EggController;
class PlayerController;
class PopupVideo;
class RuAIController;
class SettingsController;
class Tutorial;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The game manager's calls into the player, creatures, meters, egg screen, settings, tutorial
// and offer button. Each call does nothing for an empty field. The player's calls are always
// built; for the other classes, while one is not part of the build no scene can hold one, and
// its calls are compiled out here rather than in the manager.
namespace GameManagerCalls {

// The names of the optional classes whose calls are compiled in ("settings", "creatures",
// "meters", "chat", "egg", "offer", "tutorial"), for the log: a header moved elsewhere would
// otherwise switch its calls off without a word.
std::vector<std::string_view> CompiledInParts();

void UpdatePlayer(PlayerController* player, float dt);
void FixedUpdatePlayer(PlayerController* player, float dt);
void SavePlayer(PlayerController* player);

void UpdateCreatures(CreatureManager* creatures, float dt);
void FixedUpdateCreatures(CreatureManager* creatures, float dt);
void SaveCreatures(CreatureManager* creatures);

void SetMeterPony(AIHappiness* meter, RuAIController* target);
void UpdateMeter(AIHappiness* meter, float dt);
void SetChatTarget(Chat* chat, RuAIController* target);
// The creature of the open chat, which keeps the chat meter even when another creature comes
// nearer; else the target.
RuAIController* ChatPartner(Chat* chat, RuAIController* target);

void UpdateEgg(EggController* egg, float dt);
void SaveSettings(SettingsController* settings);

// The player's body: the first-person controller's object, or else the object tagged "Player".
const engine::Transform* PlayerBody();
bool PlayerRiding();
bool CanMount(const RuAIController& creature);
bool OffersDragon(const PopupVideo* offer);
engine::GameObject* TutorialObject(Tutorial* tutorial);
void StartSelectDragon(Tutorial* tutorial);

} // namespace GameManagerCalls

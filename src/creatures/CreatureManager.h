#pragma once

#include "creatures/Creature.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Scene;
class Transform;
namespace ui {
class RawImage;
}
} // namespace engine
class GameManager;
class RuAIController;
class World;

// The living creatures of the world scene. It loads the world's creatures when it starts (the
// saved ones, or the preset starters), saves them with the world, summons a creature next to
// the player, renders creature icons, and passes the game manager's per-frame and
// per-physics-step calls to every creature's behaviour in spawn order. It owns the records
// that the behaviours point at.
class CreatureManager : public engine::Component {
public:
    // Behaviours of all living creatures, in spawn order; nothing removes one while the scene
    // lives (a destroyed one reads as null and is skipped).
    std::vector<engine::Weak<RuAIController>> ActiveAIControllers;
    World* world = nullptr;
    GameManager* gameManager = nullptr;
    // The last icon texture CreateMenuIcon made.
    std::shared_ptr<engine::RenderTexture> rt;

    static constexpr int iconSize = 256;
    static constexpr int iconDepthBits = 16;
    // Far above the world, where nothing else stands in the icon camera's view.
    static constexpr glm::vec3 iconStage{0.0f, 2000.0f, 0.0f};
    static constexpr glm::vec3 iconEuler{0.0f, 150.0f, 0.0f};
    static constexpr float summonAhead = 5.0f;
    static constexpr float summonHeight = 10.0f;
    static constexpr const char* defaultName = "DRAGONNNY";

    // The creature file's records spawned half a unit above their positions; a world whose
    // file holds no pony gets the preset one.
    void Start() override;

    // The template of the record's kind, instantiated at `position` with no rotation and not
    // registered; null for a kind outside the enumeration.
    engine::GameObject* CreateCreature(glm::vec3 position, const Creature& record);
    // CreateCreature, then the behaviour takes the record and joins the list. A record of an
    // unknown kind is skipped (null). A record with no name, an empty one or the default gets
    // the kind's display name; happiness is brought into 0..1 (not a number: 0).
    RuAIController* SpawnCreature(glm::vec3 position, std::shared_ptr<Creature> record);
    // Summons the dragon kind next to `target`: every free dragon of the kind comes to 5 units in
    // +z of it; with none, a new one is spawned 10 up and a few units around. A creature being
    // ridden stays with its rider; a place inside solid blocks is lifted to the first free cell.
    void PlaceCreature(const engine::Transform& target, Creature::CreatureType type);
    // Positions truncated toward zero; a creature on a cell an earlier one took moves up to the
    // nearest cell above that is free, so the file keeps every creature.
    void SaveCreatures();
    void OnUpdate(float dt);
    void OnFixedUpdate(float dt);
    // The first dragon of the kind, else the first creature; null with none.
    RuAIController* GetCreature(Creature::CreatureType type) const;
    // Renders the record's creature once into a new 256 x 256 texture (kept in rt) and puts
    // it on the image; the camera must look at iconStage.
    engine::ui::RawImage& CreateMenuIcon(engine::Camera& camera, engine::ui::RawImage& image,
                                         const Creature& record);
    // The two halves of CreateMenuIcon, for an icon drawn later: a new blank texture (kept in
    // rt), and the record's creature rendered into it.
    std::shared_ptr<engine::RenderTexture> NewMenuIconTexture();
    void DrawMenuIcon(engine::Camera& camera, const std::shared_ptr<engine::RenderTexture>& target,
                      const Creature& record);

    // A switched-off camera that frames a creature on the icon stage from its front left, for
    // CreateMenuIcon.
    static engine::Camera& AddIconCamera(engine::Scene& scene);

    // The records of the living creatures, in spawn order.
    std::vector<std::shared_ptr<Creature>> Records() const;

private:
    struct Living {
        engine::Weak<RuAIController> behaviour;
        std::shared_ptr<Creature> record;
    };

    void LoadCreatures();
    bool Ridden(const RuAIController& behaviour) const;
    bool FreeCell(const WorldPos& cell) const;
    glm::vec3 LiftedToFreeCell(glm::vec3 point) const;
    void SeparateSharedCells();
    static void Snapshot(engine::Camera& camera,
                         const std::shared_ptr<engine::RenderTexture>& target,
                         engine::GameObject* creature);

    std::vector<Living> living_;
};

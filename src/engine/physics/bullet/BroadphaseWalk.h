#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::physics {

// Visits the objects whose bounds a ray (or a box swept along it) passes through. The visitor
// returns the distance along the ray beyond which nothing more is wanted.
template <typename Visit>
class BroadphaseWalk : public btBroadphaseRayCallback {
public:
    BroadphaseWalk(const btVector3& from, const btVector3& to, Visit& visit) : visit_(visit) {
        btVector3 direction = to - from;
        const btScalar length = direction.length();
        if (length > 0)
            direction /= length;
        for (int a = 0; a < 3; ++a) {
            m_rayDirectionInverse[a] = direction[a] == 0 ? BT_LARGE_FLOAT : 1 / direction[a];
            m_signs[a] = m_rayDirectionInverse[a] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_lambda_max <= 0)
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btScalar limit = visit_(*object);
        if (limit < m_lambda_max)
            m_lambda_max = limit;
        return true;
    }

private:
    Visit& visit_;
};

template <typename Visit>
void WalkBroadphase(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                    const btVector3& boxMin, const btVector3& boxMax, Visit visit) {
    BroadphaseWalk<Visit> walk(from, to, visit);
    broadphase.rayTest(from, to, walk, boxMin, boxMax);
}

} // namespace engine::physics

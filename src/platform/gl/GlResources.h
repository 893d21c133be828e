#pragma once

#include "engine/render/GpuResource.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {
class Image;
class Mesh;
struct PackedMesh;
class Texture2D;
class RenderTexture;
} // namespace engine

namespace platform::gl {

// GL names whose owners died. Owners may die anywhere (a mesh freed by game code, a static
// texture at exit); the names are deleted on the next frame while the context is current, or
// never if the context has gone.
class DeletionQueue {
public:
    void Buffer(GLuint name) { buffers_.push_back(name); }
    void VertexArray(GLuint name) { vertexArrays_.push_back(name); }
    void Texture(GLuint name) { textures_.push_back(name); }
    void Framebuffer(GLuint name) { framebuffers_.push_back(name); }
    void Renderbuffer(GLuint name) { renderbuffers_.push_back(name); }
    void Flush();

private:
    std::vector<GLuint> buffers_, vertexArrays_, textures_, framebuffers_, renderbuffers_;
};

using QueueRef = std::weak_ptr<DeletionQueue>;

// A mesh on the GPU. The float form: position, normal, uv, colour interleaved, 32-bit indices.
// The packed form (engine::PackedVertex): 12-byte vertices, then the colours (16-bit channels)
// when the mesh has any, 16-bit indices where they fit (the shared ones for quads); its programs
// take positions in units of `positionScale`. The index buffer of engine::PackedMesh::kMaxQuads
// quads in 16 bits that every packed mesh made of quads draws with; made when first asked for,
// while the context is current.
class SharedQuadIndices {
public:
    explicit SharedQuadIndices(QueueRef queue) : queue_(std::move(queue)) {}
    ~SharedQuadIndices();
    SharedQuadIndices(const SharedQuadIndices&) = delete;
    SharedQuadIndices& operator=(const SharedQuadIndices&) = delete;
    GLuint name();

private:
    QueueRef queue_;
    GLuint name_ = 0;
};

// Depth buffers that render targets of one size take turns with (engine::RenderTexture::
// sharedDepth); each is made when first asked for, while the context is current.
class SharedDepthBuffers {
public:
    explicit SharedDepthBuffers(QueueRef queue) : queue_(std::move(queue)) {}
    ~SharedDepthBuffers();
    SharedDepthBuffers(const SharedDepthBuffers&) = delete;
    SharedDepthBuffers& operator=(const SharedDepthBuffers&) = delete;
    GLuint For(int width, int height, int depthBits);

private:
    QueueRef queue_;
    std::map<std::tuple<int, int, GLenum>, GLuint> buffers_;
};

class GlMesh : public engine::GpuResource {
public:
    explicit GlMesh(QueueRef queue);
    ~GlMesh() override;
    void Upload(const engine::Mesh& mesh, SharedQuadIndices& quads);
    // The facing ranges whose bits are set (all of the mesh when it has none), in one call;
    // returns the number of indices drawn.
    GLsizei Draw(std::uint8_t ranges = 0xFF) const;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    bool packed = false;
    float positionScale = 1.0f;
    float cellSize = 1.0f;

private:
    struct Range {
        GLsizei first, count;
    };
    void UploadFloats(const engine::Mesh& mesh);
    void UploadPacked(const engine::PackedMesh& mesh, SharedQuadIndices& quads);

    QueueRef queue_;
    std::vector<Range> ranges_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLenum indexType_ = GL_UNSIGNED_INT;
    bool colored_ = true;
    bool waved_ = false; // each vertex carries how far it follows the wave
};

class GlTexture : public engine::GpuResource {
public:
    explicit GlTexture(QueueRef queue);
    ~GlTexture() override;
    void Upload(const engine::Texture2D& texture);
    // Uploads the next rows, about `pixels` of them, resuming where the last call stopped; true
    // once the whole picture (every level) is on the GPU and `version` is the texture's.
    bool UploadSome(const engine::Texture2D& texture, std::size_t pixels);
    GLuint name() const { return name_; }
    std::uint64_t version = 0;

private:
    // How far an upload spread over calls has come.
    struct Progress {
        std::uint64_t version = 0; // of the texture being uploaded; 0: none begun
        std::size_t level = 0;
        int row = 0; // GL rows, from the bottom
    };
    void Allocate(const engine::Image& image, std::size_t level);
    void UploadRows(const engine::Image& image, std::size_t level, int first, int count);
    void Finish(const engine::Texture2D& texture);

    QueueRef queue_;
    GLuint name_ = 0;
    Progress progress_;
};

// A colour texture with a depth buffer, drawn into through a framebuffer.
class GlRenderTarget : public engine::GpuResource {
public:
    // Without depth bits, or with a shared depth buffer, it has no depth buffer of its own.
    GlRenderTarget(QueueRef queue, int width, int height, int depthBits, bool linear);
    ~GlRenderTarget() override;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    GLuint framebuffer() const { return framebuffer_; }
    GLuint colour() const { return colour_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool complete() const { return complete_; }
    // For a target without a depth buffer of its own: draws from now on test against `depth`
    // (of the target's size). The target must be bound.
    void UseDepth(GLuint depth);
    // After each drawing into the target: Finished then tells whether the drawing is done, so
    // that reading the picture back would not wait for it.
    void MarkDrawn();
    bool Finished();

private:
    QueueRef queue_;
    int width_, height_;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0, borrowedDepth_ = 0;
    GLsync drawn_ = nullptr;
    bool complete_ = false;
};

// The backend object of a mesh or texture, made or refreshed before drawing.
GlMesh& MeshOnGpu(const engine::Mesh& mesh, const std::shared_ptr<DeletionQueue>& queue,
                  SharedQuadIndices& quads);
GlTexture& TextureOnGpu(const engine::Texture2D& texture,
                        const std::shared_ptr<DeletionQueue>& queue);
// The backend object of the texture, with about `pixels` more of it uploaded; true once it is
// all on the GPU.
bool TextureOnGpuSome(const engine::Texture2D& texture, const std::shared_ptr<DeletionQueue>& queue,
                      std::size_t pixels);
GlRenderTarget& TargetOnGpu(const engine::RenderTexture& texture,
                            const std::shared_ptr<DeletionQueue>& queue);

} // namespace platform::gl

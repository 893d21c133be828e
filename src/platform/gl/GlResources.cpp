/*
 * Holds the GL side of the engine's meshes, textures and render targets. The lookup functions at
 * the end find the GL object kept in an engine object's gpu pointer and make it on first use;
 * meshes and textures are uploaded again when their version differs from the one last sent.
 * Destructors put their buffer, texture and framebuffer names into a weakly held DeletionQueue,
 * and Flush deletes them later, when the renderer's context is current. If the queue has already
 * gone, the names are dropped without a GL call.
 */
#include "platform/gl/GlResources.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/PackedMesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "platform/gl/IndexedVertexArray.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <limits>

namespace platform::gl {
namespace {

// Twelve floats without padding, 48 bytes in all: position at byte 0, normal at 12, uv at 24 and
// colour at 32. kFloatLayout takes its stride and offsets from here, so a changed field has to be
// changed there too.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

template <typename T>
void DeleteAll(std::vector<GLuint>& names, T deleter) {
    if (!names.empty())
        deleter(static_cast<GLsizei>(names.size()), names.data());
    // GL may hand a deleted name out again, so keeping it here would let the next flush delete
    // someone else's object.
    names.clear();
}

} // namespace

// Needs the context the names were made in to be current, as the glDelete calls act on whichever
// context is.
void DeletionQueue::Flush() {
    DeleteAll(buffers_, [](GLsizei n, const GLuint* p) { glDeleteBuffers(n, p); });
    DeleteAll(vertexArrays_, [](GLsizei n, const GLuint* p) { glDeleteVertexArrays(n, p); });
    DeleteAll(textures_, [](GLsizei n, const GLuint* p) { glDeleteTextures(n, p); });
    DeleteAll(framebuffers_, [](GLsizei n, const GLuint* p) { glDeleteFramebuffers(n, p); });
    DeleteAll(renderbuffers_, [](GLsizei n, const GLuint* p) { glDeleteRenderbuffers(n, p); });
}

// The entries stand in attribute order: colour is 3 and the wave weight 4, the numbers Draw uses
// when it sets constant values for missing arrays.
constexpr VertexAttribute kFloatLayout[] = {
    {3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, position)},
    {3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, normal)},
    {2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, uv)},
    {4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, color)},
    {0, GL_FLOAT, GL_FALSE, 0, 0}}; // no wave weights: every vertex follows the wave fully

GlMesh::GlMesh(QueueRef queue) : queue_(std::move(queue)) {
    const IndexedVertexArray made =
        MakeIndexedVertexArray(static_cast<GLsizei>(sizeof(Vertex)), {});
    vao_ = made.vao;
    vbo_ = made.vbo;
    ebo_ = made.ebo;
    glBindVertexArray(vao_);
    // An attribute pointer remembers the array buffer bound when it is set, so vbo_ has to be
    // bound before PointAttributes.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    PointAttributes(kFloatLayout);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    if (auto queue = queue_.lock()) {
        queue->VertexArray(vao_);
        queue->Buffer(vbo_);
        queue->Buffer(ebo_);
    }
}

SharedQuadIndices::~SharedQuadIndices() {
    // Zero means name() was never called and no buffer was made.
    if (name_ == 0)
        return;
    if (auto queue = queue_.lock())
        queue->Buffer(name_);
}

GLuint SharedQuadIndices::name() {
    if (name_ != 0)
        return name_;
    // Made on the first call and long enough for the largest quad mesh, so one buffer serves them
    // all; each mesh draws only its first indexCount entries. As the indices are 16-bit, the
    // corners of kMaxQuads quads must number no more than 65536.
    const auto indices = engine::QuadIndices<std::uint16_t>(engine::PackedMesh::kMaxQuads);
    glGenBuffers(1, &name_);
    // Filled through a target no vertex array keeps, so no mesh's index buffer is touched.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    glBufferData(GL_COPY_WRITE_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    return name_;
}

void GlMesh::Upload(const engine::Mesh& mesh, SharedQuadIndices& quads) {
    // Bound first, because the index buffer binding is stored in the vertex array. Binding ebo_
    // again below also undoes the shared quad buffer an earlier packed upload may have left there;
    // otherwise new indices would be written over the ones other meshes draw from.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array keeps which index buffer it draws from: its own unless shared quads.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    if (mesh.packed())
        UploadPacked(mesh.packedLists(), quads);
    else
        UploadFloats(mesh);
    // Unbound so that index buffers bound later do not end up in this mesh's vertex array.
    glBindVertexArray(0);
    ranges_.clear();
    for (const engine::FacingRange& range : mesh.facingRanges())
        ranges_.push_back(
            {static_cast<GLsizei>(range.firstIndex), static_cast<GLsizei>(range.indexCount)});
    // MeshOnGpu compares this with the mesh's version to decide whether to upload again.
    version = mesh.version();
}

void GlMesh::UploadFloats(const engine::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
        // The lists may be shorter than the positions or empty. Missing entries become an upward
        // normal, uv 0 and white, so each vertex has a defined value.
        glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec2 t = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
        v = {{positions[i].x, positions[i].y, positions[i].z},
             {n.x, n.y, n.z},
             {t.x, t.y},
             {c.r, c.g, c.b, c.a}};
    }
    // Here packed still describes the previous upload, so this has to come before it is set to
    // false below. A mesh that was in float form already has this layout, from the constructor or
    // an earlier change back.
    if (packed)
        PointAttributes(kFloatLayout);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto& indices = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::int32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(indices.size());
    // The indices are signed 32-bit in memory; values from zero up have the same bits when read as
    // unsigned.
    indexType_ = GL_UNSIGNED_INT;
    packed = false;
    colored_ = true;
    waved_ = false;
    // Float positions go up unscaled, so the factors left by an earlier packed form are set back
    // to 1.
    positionScale = 1.0f;
    cellSize = 1.0f;
}

void GlMesh::UploadPacked(const engine::PackedMesh& mesh, SharedQuadIndices& quads) {
    using engine::PackedVertex;
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    // One buffer holds three blocks in a row: vertices, then colours, then wave weights. With 1200
    // bytes of vertices and 800 of colours, the colours start at 1200 and the waves at 2000, which
    // are the offsets given in the layout below.
    const std::size_t vertexBytes = mesh.vertices.size() * sizeof(PackedVertex);
    // sizeof does not evaluate its operand, so this is fine for an empty colour list.
    const std::size_t colorBytes = mesh.colors.size() * sizeof(mesh.colors[0]);
    const std::size_t waveBytes = mesh.waves.size();
    colored_ = !mesh.colors.empty();
    waved_ = !mesh.waves.empty();
    // Integers as they are: the program scales positions and works out normals and uv.
    const VertexAttribute layout[] = {
        {3, GL_SHORT, GL_FALSE, stride, offsetof(PackedVertex, position)},
        {2, GL_BYTE, GL_FALSE, stride, offsetof(PackedVertex, normal)},
        {4, GL_UNSIGNED_BYTE, GL_FALSE, stride, offsetof(PackedVertex, uv)},
        {colored_ ? 4 : 0, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(mesh.colors[0]), vertexBytes},
        {waved_ ? 1 : 0, GL_UNSIGNED_BYTE, GL_TRUE, 1, vertexBytes + colorBytes}};
    // Reserves room for the three blocks; the calls below fill each at its own offset.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes + colorBytes + waveBytes),
                 nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mesh.vertices.data());
    if (colored_)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes),
                        static_cast<GLsizeiptr>(colorBytes), mesh.colors.data());
    if (waved_)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes + colorBytes),
                        static_cast<GLsizeiptr>(waveBytes), mesh.waves.data());
    PointAttributes(layout);
    // A quads mesh has to leave longIndices empty as well, because the shared index buffer holds
    // 16-bit values and indexType_ is taken from this flag.
    const bool shortIndices = mesh.longIndices.empty();
    if (mesh.quads) {
        // Its own index buffer gives back what an earlier form held.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        // The vertex array is still bound and records this binding, so Draw needs no special case
        // for quads.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads.name());
    } else {
        const void* indices = shortIndices ? static_cast<const void*>(mesh.shortIndices.data())
                                           : static_cast<const void*>(mesh.longIndices.data());
        // One of the two lists has to be empty: only then is the sum the size of the list picked
        // above.
        const std::size_t indexBytes = mesh.shortIndices.size() * sizeof(std::uint16_t) +
                                       mesh.longIndices.size() * sizeof(std::uint32_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices,
                     GL_STATIC_DRAW);
    }
    indexCount = static_cast<GLsizei>(mesh.indexCount());
    indexType_ = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    packed = true;
    positionScale = mesh.positionScale();
    cellSize = mesh.cellSize;
}

// Draws the ranges whose bits are set, bit i standing for ranges_[i], and returns the number of
// indices drawn, not of triangles.
GLsizei GlMesh::Draw(std::uint8_t ranges) const {
    if (indexCount == 0)
        return 0;
    glBindVertexArray(vao_);
    // An attribute without an array reads the context's value: white, as the float form stores.
    if (!colored_)
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!waved_)
        glVertexAttrib4f(4, 1.0f, 0.0f, 0.0f, 1.0f);
    // One bit for each range: three ranges give 7. A mask of 5 then takes the slower path below,
    // while 7 or 255 draws everything in a single call. A mesh without ranges is drawn whole
    // whatever the mask.
    const auto all = static_cast<std::uint8_t>((1u << ranges_.size()) - 1u);
    if (ranges_.empty() || (ranges & all) == all) {
        glDrawElements(GL_TRIANGLES, indexCount, indexType_, nullptr);
        return indexCount;
    }
    // Neighbouring ranges join into one run.
    const std::size_t indexBytes =
        indexType_ == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    std::array<GLsizei, engine::Mesh::kMaxFacingRanges> counts{};
    std::array<const void*, engine::Mesh::kMaxFacingRanges> offsets{};
    GLsizei runs = 0, drawn = 0, runEnd = -1;
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const Range& range = ranges_[i];
        // A skipped empty range leaves runEnd alone, so the ranges on either side of it can still
        // join.
        if ((ranges & (1u << i)) == 0 || range.count == 0)
            continue;
        drawn += range.count;
        // With 16-bit indices, ranges starting at 0, 6, 12 and 18 with six indices each, and mask
        // 1011 in binary, the first two join into a run of 12. The fourth starts at 18, not 12,
        // and opens a second run of 6 at byte 36; drawn is 18.
        if (runs > 0 && range.first == runEnd) {
            counts[static_cast<std::size_t>(runs - 1)] += range.count;
        } else {
            offsets[static_cast<std::size_t>(runs)] = reinterpret_cast<const void*>(
                static_cast<std::uintptr_t>(range.first) * indexBytes);
            counts[static_cast<std::size_t>(runs)] = range.count;
            ++runs;
        }
        runEnd = range.first + range.count;
    }
    // With no range chosen nothing is sent and the result is 0.
    if (runs > 0)
        glMultiDrawElements(GL_TRIANGLES, counts.data(), indexType_, offsets.data(), runs);
    return drawn;
}

GlTexture::GlTexture(QueueRef queue) : queue_(std::move(queue)) {
    glGenTextures(1, &name_);
}

GlTexture::~GlTexture() {
    if (auto queue = queue_.lock())
        queue->Texture(name_);
}

void GlTexture::Upload(const engine::Texture2D& texture) {
    // With no limit on pixels, one call sends whatever is left, including the rest of an upload
    // UploadSome has begun.
    UploadSome(texture, std::numeric_limits<std::size_t>::max());
}

// Sends the picture in pieces and keeps its place in progress_ between calls. Returns true once
// every level is up and the texture is ready to be sampled.
bool GlTexture::UploadSome(const engine::Texture2D& texture, std::size_t pixels) {
    if (version == texture.version())
        return true;
    glBindTexture(GL_TEXTURE_2D, name_);
    // The picture changed since the last piece, so the upload starts over at level 0; otherwise
    // rows of two versions would be mixed.
    if (progress_.version != texture.version())
        progress_ = {texture.version(), 0, 0};
    const auto& levels = texture.levels();
    // At least one pixel, so even a call with 0 moves forward.
    std::size_t budget = std::max<std::size_t>(pixels, 1);
    while (progress_.level < levels.size() && budget > 0) {
        const engine::Image& image = levels[progress_.level];
        const auto width = static_cast<std::size_t>(std::max(image.width(), 1));
        const int left = image.height() - progress_.row;
        // Whole rows only, and at least one, so a small budget may be slightly exceeded. For a
        // picture 960 wide and a budget of 262144, the first pass takes 273 rows (262080 pixels);
        // the remaining 64 pixels still buy one more row, so the call sends 274.
        const int rows = static_cast<int>(std::min<std::size_t>(
            static_cast<std::size_t>(left), std::max<std::size_t>(budget / width, 1)));
        if (progress_.row == 0)
            Allocate(image, progress_.level);
        UploadRows(image, progress_.level, progress_.row, rows);
        // The forced single row can cost more than is left; the min stops the unsigned budget from
        // wrapping round to a huge value.
        budget -= std::min(budget, static_cast<std::size_t>(rows) * width);
        progress_.row += rows;
        // A level without rows also ends here, so it cannot hold up the loop.
        if (progress_.row >= image.height())
            progress_ = {progress_.version, progress_.level + 1, 0};
    }
    // The version is left as it was, so the texture still counts as out of date and the next call
    // goes on from progress_.
    if (progress_.level < levels.size())
        return false;
    Finish(texture);
    return true;
}

// A level's storage is made as its first rows go up (making it is much of a level's cost); a
// texture is bound only once all its levels are there.
void GlTexture::Allocate(const engine::Image& image, std::size_t level) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, image.width(), image.height(),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// Images keep row 0 at the top; texture coordinates put v = 0 at the bottom, so GL row r is
// image row height - 1 - r.
void GlTexture::UploadRows(const engine::Image& image, std::size_t level, int first, int count) {
    const auto bytes = image.bytes();
    const std::size_t row = static_cast<std::size_t>(image.width()) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        // For an image 4 rows high and first = 1, GL row 1 is read from image row 4 - 1 - 1 = 2.
        const auto from = static_cast<std::size_t>(image.height() - 1 - (first + r)) * row;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), row,
                    flipped.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * row));
    }
    // The rows lie end to end without padding. An alignment of 8 left by other code would skew
    // pictures of odd width: three pixels take 12 bytes but would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, first, image.width(), count,
                    GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
}

void GlTexture::Finish(const engine::Texture2D& texture) {
    const auto& levels = texture.levels();
    // Names the last level that was sent. With the default limit, a mipmap filter would expect the
    // chain to go on down to 1 x 1 and treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    if (texture.generateMipmaps() && levels.size() == 1) {
        // 1000 is GL's default limit. It has to be raised before glGenerateMipmap, which makes
        // levels only up to the limit and would stop at level 0. Textures that bring several
        // levels of their own skip this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    bool nearest = texture.filter == engine::TextureFilter::Nearest;
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    // Nearest-of-nearest between levels keeps atlas cells crisp and apart at a distance.
    if (texture.hasMipmaps())
        minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = texture.wrap == engine::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Set only at the end, so a partly sent texture is not mistaken for a current one.
    version = texture.version();
    progress_ = {};
    texture.PixelsUploaded();
}

namespace {

// Up to 16 bits asked for gives 16, anything above gives 24; a request for 32 therefore also gets
// 24.
GLenum DepthFormat(int depthBits) {
    return depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

GLuint NewDepthBuffer(int width, int height, GLenum format) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return name;
}

} // namespace

GlRenderTarget::GlRenderTarget(QueueRef queue, int width, int height, int depthBits, bool linear)
    : queue_(std::move(queue)), width_(width), height_(height) {
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // The default minifying filter expects mipmaps, which this texture does not have; without a
    // plain filter it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    // With 0 no depth buffer is made: either the target wants none, or it borrows one through
    // UseDepth.
    if (depthBits > 0) {
        depth_ = NewDepthBuffer(width, height, DepthFormat(depthBits));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // An incomplete target is logged and kept rather than thrown away, so callers have to ask
    // complete() before drawing. For a borrowing target the check runs before any depth buffer is
    // attached.
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_)
        engine::log::Error("render", "render target {} x {} is incomplete", width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The target's own framebuffer must be bound by the caller, since the attachment goes to whichever
// one is bound. It is meant for targets made without a depth buffer of their own.
void GlRenderTarget::UseDepth(GLuint depth) {
    assert(depth_ == 0);
    // Already attached from an earlier draw, so the call can be spared.
    if (depth == borrowedDepth_)
        return;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    borrowedDepth_ = depth;
}

SharedDepthBuffers::~SharedDepthBuffers() {
    if (auto queue = queue_.lock())
        for (const auto& [key, name] : buffers_)
            queue->Renderbuffer(name);
}

// Targets of the same size and format get the same buffer, so they overwrite each other's depth: a
// target cannot count on finding its own from an earlier draw. Buffers are kept for reuse until
// this object is destroyed.
GLuint SharedDepthBuffers::For(int width, int height, int depthBits) {
    const GLenum format = DepthFormat(depthBits);
    // A new key is inserted with the name 0, which marks a buffer still to be made. The format is
    // the key, not the bits asked for, so requests for 24 and 32 share one.
    GLuint& name = buffers_[{width, height, format}];
    if (name == 0)
        name = NewDepthBuffer(width, height, format);
    return name;
}

void GlRenderTarget::MarkDrawn() {
    // A newer draw replaces the older fence, so Finished answers for the latest draw.
    if (drawn_ != nullptr)
        glDeleteSync(drawn_);
    drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GlRenderTarget::Finished() {
    if (drawn_ == nullptr)
        return true;
    // A timeout of 0 asks without waiting. The flush bit sends the fence on to the GPU; left in
    // the command buffer it might never be signalled.
    const GLenum state = glClientWaitSync(drawn_, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    // Any other answer, a failed wait included, drops the fence and counts as finished, so a
    // caller asking repeatedly does not go on for ever.
    if (state == GL_TIMEOUT_EXPIRED)
        return false;
    glDeleteSync(drawn_);
    drawn_ = nullptr;
    return true;
}

GlRenderTarget::~GlRenderTarget() {
    if (auto queue = queue_.lock()) {
        // The queue has no list for fences, so this one is deleted directly, and only while the
        // queue still exists.
        if (drawn_ != nullptr)
            glDeleteSync(drawn_);
        queue->Framebuffer(framebuffer_);
        queue->Texture(colour_);
        // A borrowed depth buffer is not queued here: it belongs to SharedDepthBuffers and other
        // targets may be using it.
        if (depth_ != 0)
            queue->Renderbuffer(depth_);
    }
}

GlMesh& MeshOnGpu(const engine::Mesh& mesh, const std::shared_ptr<DeletionQueue>& queue,
                  SharedQuadIndices& quads) {
    auto* gpu = dynamic_cast<GlMesh*>(mesh.gpu.get());
    // The cast gives null both for an empty pointer and for an object of another kind; in either
    // case a new GlMesh takes its place.
    if (gpu == nullptr) {
        mesh.gpu = std::make_unique<GlMesh>(queue);
        gpu = static_cast<GlMesh*>(mesh.gpu.get());
    }
    if (gpu->version != mesh.version()) {
        gpu->Upload(mesh, quads);
        // Told only after Upload has finished reading the mesh's lists.
        mesh.ListsUploaded();
    }
    return *gpu;
}

namespace {

// Finds or makes the GL texture without sending pixels, so the callers below can choose between a
// whole and a partial upload.
GlTexture& TextureObject(const engine::Texture2D& texture,
                         const std::shared_ptr<DeletionQueue>& queue) {
    auto* gpu = dynamic_cast<GlTexture*>(texture.gpu.get());
    if (gpu == nullptr) {
        texture.gpu = std::make_unique<GlTexture>(queue);
        gpu = static_cast<GlTexture*>(texture.gpu.get());
    }
    return *gpu;
}

} // namespace

GlTexture& TextureOnGpu(const engine::Texture2D& texture,
                        const std::shared_ptr<DeletionQueue>& queue) {
    GlTexture& gpu = TextureObject(texture, queue);
    // A texture still partly sent has an old version too, so it is finished here in one go before
    // it is used.
    if (gpu.version != texture.version())
        gpu.Upload(texture);
    return gpu;
}

bool TextureOnGpuSome(const engine::Texture2D& texture, const std::shared_ptr<DeletionQueue>& queue,
                      std::size_t pixels) {
    return TextureObject(texture, queue).UploadSome(texture, pixels);
}

GlRenderTarget& TargetOnGpu(const engine::RenderTexture& texture,
                            const std::shared_ptr<DeletionQueue>& queue) {
    auto* gpu = dynamic_cast<GlRenderTarget*>(texture.gpu.get());
    if (gpu == nullptr) {
        // Size, depth and filter are read once, when the target is made, and not compared again on
        // later calls. A shared-depth texture asks for 0 bits of its own, which the assert in
        // UseDepth relies on.
        texture.gpu = std::make_unique<GlRenderTarget>(
            queue, texture.width(), texture.height(), texture.sharedDepth ? 0 : texture.depthBits(),
            texture.filter == engine::TextureFilter::Linear);
        gpu = static_cast<GlRenderTarget*>(texture.gpu.get());
    }
    return *gpu;
}

} // namespace platform::gl

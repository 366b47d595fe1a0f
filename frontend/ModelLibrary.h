#pragma once
// ModelLibrary: the shop's glTF 2.0 models (content/models/*.glb), read into one vertex array
// on the CPU. No GL here: ModelBatch.h puts the array on the GPU and draws instances of it.
//
// [SECTION] What is read
//   Every mesh node of the default scene (or of every root when there is none), with its
//   place in the node tree, as flat triangles: position, normal, colour, tint mask. Colour is
//   COLOR_0 where the mesh has it, else the material's base colour factor; textures are not
//   read. The application attribute _TINT (0..1) marks the surfaces that take the drawing
//   Shape's colour (a shirt, an item kind); a model without it keeps its own colours.
//   glTF's frame is right-handed and ours is not: x is mirrored on load (the usual import), so
//   a model made in any glTF tool stands the way it faced there.
//
// [SECTION] Names
//   A model's name is its file name without ".glb". A Shape names the model it shows; see
//   ShapeRenderer.h for the rule. Nodes keep their names, so parts called "ArmL", "Head"... can
//   be posed (CharacterPose.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace suds {

struct ModelVertex {
  glm::vec3 p;
  glm::vec3 n;
  glm::vec3 color;  // sRGB 0..1, as the shaders take colours
  float tint;       // 0: own colour, 1: the Shape's colour
};

struct ModelNode {
  std::string name;
  int parent = -1;     // index into Model::nodes, always before this node; -1 for a root
  glm::mat4 local{1};  // to the parent's frame (or the model's)
  uint32_t first = 0;  // this node's triangles in ModelLibrary::vertices(); count a multiple of 3
  uint32_t count = 0;
};

struct Model {
  std::string name;
  std::vector<ModelNode> nodes;
  glm::vec3 lo{0}, hi{0};  // bounds in the model's frame, rest pose
  bool posable = false;    // has parts CharacterPose moves
  // An indexed mesh (AddIndexedMesh): its one node's vertices are shared, and its triangles are
  // indices()[firstIndex, firstIndex + indexCount), counted from that node's first vertex.
  uint32_t firstIndex = 0, indexCount = 0;
};

class ModelLibrary {
 public:
  // Reads every .glb in `folder` (not below it). A file that does not read is logged and left
  // out; the rest still load. Returns the number of models loaded.
  int LoadFolder(const std::filesystem::path& folder);
  // Reads one file as model `name`. False (logged) when it is not a glTF binary we can read.
  bool LoadFile(const std::filesystem::path& file, const std::string& name);

  // Adds model `name`: one node of `vertices` shared by the triangles `indices` (three each,
  // into `vertices`). Nothing when there is no whole triangle or an index is out of range.
  void AddIndexedMesh(const std::string& name, const std::vector<ModelVertex>& vertices,
                      const std::vector<uint32_t>& indices);

  // Null when no model has that name.
  const Model* Find(const std::string& name) const;
  const std::vector<ModelVertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  // Frees vertices() and indices() (the models' nodes and bounds stay), once they are on the GPU.
  void ReleaseVertices();
  const std::unordered_map<std::string, Model>& models() const { return _models; }

 private:
  std::unordered_map<std::string, Model> _models;
  std::vector<ModelVertex> _vertices;
  std::vector<uint32_t> _indices;
};

// World-in-model matrix of every node of `model`, rest pose: out[i] for nodes[i]. [out] out: resized.
void RestPose(const Model& model, std::vector<glm::mat4>& out);

}  // namespace suds

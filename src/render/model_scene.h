#pragma once
// A glTF model (.glb or .gltf, read with tinygltf): its meshes (one surface per triangle
// primitive, with the primitive's material, named by the material's name, and reduced index
// lists for level of detail), its materials (standard materials named as in the file: base
// colour and picture, metallic, roughness, emission, alpha mode, double-sided), its node tree
// with names and transforms, and its animations. `instantiate` makes a new node tree: a root
// named after the file holding the scene's nodes, and a child "AnimationPlayer" when the file has
// animations. Every instance shares the meshes and materials.
//
// Loaded models are cached by path until GL shuts down. Main thread only.
#include "animation.h"
#include "mesh.h"

#include <QString>
#include <memory>
#include <vector>

class Node3D;

class ModelScene {
public:
    // A model of the resource tree; null when missing or unreadable (the reason goes to the
    // warning console).
    static std::shared_ptr<ModelScene> load(const QString& resource_path);
    static std::shared_ptr<ModelScene> load_file(const QString& file_path);
    static void clear_cache();
    ~ModelScene();

    QString path() const { return _path; }
    Node3D* instantiate() const;
    const std::vector<MeshPtr>& meshes() const { return _meshes; }
    const std::vector<AnimationPtr>& animations() const { return _animations; }

private:
    ModelScene() = default;
    bool read(const QString& file_path);

    QString _path;
    std::unique_ptr<Node3D> _prototype;
    std::vector<MeshPtr> _meshes;
    std::vector<AnimationPtr> _animations;
};

using ModelScenePtr = std::shared_ptr<ModelScene>;

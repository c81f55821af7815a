#pragma once
// Writes small glTF models for the tests with tinygltf's writer.
#include "primitives.h"

#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <vector>

struct FixtureSurface {
    SurfaceArrays arrays;
    QString material;
    QVector4D color{1, 1, 1, 1};
};

struct FixtureNode {
    QString name;
    int parent = -1;
    QVector3D translation;
    int mesh = -1;
};

struct FixtureTrack {
    int node = 0;
    bool rotation = false; // else translation
    std::vector<float> times;
    std::vector<QVector4D> values;
};

struct FixtureModel {
    std::vector<std::vector<FixtureSurface>> meshes;
    std::vector<FixtureNode> nodes;
    QString animation_name;
    std::vector<FixtureTrack> tracks;
};

// Writes a .glb (binary) or .gltf file; false when it cannot be written.
bool write_gltf_fixture(const FixtureModel& model, const QString& path);

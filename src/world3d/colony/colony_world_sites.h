#pragma once
// The construction sites of a colony world, with slot facts read from the world's slot records,
// and the mesh samples that hulls are measured from. Main thread.
#include "colony_sites.h"

#include <memory>

class ColonyWorld;
class Node3D;

// Every mesh node under `root` in tree order, with its world transform and its surfaces'
// positions (identity when the node is not in a tree).
std::vector<colony_hull::MeshSample> colony_mesh_samples(const Node3D* root);

std::unique_ptr<ColonySites> make_colony_sites(const ColonyWorld* world, ColonySites::Model model_meshes,
                                               ColonySites::Crews crews);

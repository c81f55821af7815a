#pragma once
// Helpers of the model kit tests: small trees built in code and the option reset.
#include "asset_materials.h"
#include "mesh_node.h"
#include "primitives.h"
#include "resources.h"
#include "standard_material.h"
#include "user_args.h"

#include <QtTest>

inline const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

// The command line the library reads next, with every cache forgotten.
inline void use_options(const QStringList& args) {
    UserArgs::set(args);
    AssetMaterials::reset_caches_for_tests();
}

inline MaterialPtr named(const QString& name) {
    auto m = StandardMaterial::create();
    m->set_name(name);
    return m;
}

// A mesh of one box per name, `size` apart along x; a name "-" is a surface without material.
inline MeshPtr boxes(const QStringList& names, float size = 1.0f) {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < names.size(); ++i) {
        SurfaceArrays a = Primitives::box_arrays(QVector3D(size, size, size));
        for (QVector3D& p : a.positions)
            p += QVector3D(float(i) * size * 1.5f, 0, 0);
        mesh->add_surface(std::move(a), names[i] == "-" ? nullptr : named(names[i]), names[i]);
    }
    return mesh;
}

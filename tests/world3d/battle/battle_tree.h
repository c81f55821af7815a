#pragma once
// A fake resource tree for the battle world's tests: the shaders and textures of the source
// tree and copies of the generated unit models, with chosen files left out or broken.
#include "resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

inline const QString BATTLE_SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

class BattleTree {
public:
    // Every model of the source tree except `leave_out`; each of `broken` holds no glTF.
    explicit BattleTree(const QStringList& leave_out = {}, const QStringList& broken = {}) {
        QDir root(_dir.path());
        root.mkpath("world3d/models");
        QFile::link(BATTLE_SOURCE_RES + "/world3d/shaders", _dir.filePath("world3d/shaders"));
        QFile::link(BATTLE_SOURCE_RES + "/world3d/textures", _dir.filePath("world3d/textures"));
        const QDir models(BATTLE_SOURCE_RES + "/world3d/models");
        for (const QString& file : models.entryList({"*.glb"}, QDir::Files)) {
            const QString key = file.chopped(4);
            if (leave_out.contains(key)) continue;
            const QString target = _dir.filePath("world3d/models/" + file);
            if (broken.contains(key)) {
                QFile out(target);
                if (out.open(QIODevice::WriteOnly)) out.write("not a model");
            } else {
                QFile::copy(models.filePath(file), target);
            }
        }
        Resources::set_root(_dir.path());
    }
    ~BattleTree() { Resources::set_root(BATTLE_SOURCE_RES); }

private:
    QTemporaryDir _dir;
};

#pragma once
// The world's rows in SQLite through Qt SQL, in a database file or, without one, in memory.
// `save` replaces every row in one transaction, so the file holds one committed state or the one
// before it, never a mix; `load` reads that state back. Every statement binds its values.
//
// Owned by the world; one connection of its own, closed with the object. Single thread.
#include "world_state.h"

#include <QString>

class WorldStore {
public:
    // `file` empty: an in-memory database. Creates the tables it lacks.
    explicit WorldStore(const QString& file);
    ~WorldStore();
    WorldStore(const WorldStore&) = delete;
    WorldStore& operator=(const WorldStore&) = delete;

    // Empty while the database works; else the last failure.
    QString error() const { return _error; }
    bool load(WorldState& state);
    bool save(const WorldState& state);

private:
    QString _connection;
    QString _error;
};

#pragma once
// Every route of the server: which need a session, how a body is read, and which world operation
// or fixture answers. Unknown routes get 404, requests without a valid bearer token 401, bodies
// that are not a JSON object (or lack a field) 400, each with an `error` text.
//
// Owned by main next to the world it serves; lives as long as the server. Single thread.
#include "http_message.h"
#include "world.h"

#include <QJsonObject>

class Router {
public:
    explicit Router(World& world);
    Reply handle(const HttpRequest& request);

private:
    World& _world;
    // "METHOD /path" -> reply body of the routes that answer from fixtures.
    QJsonObject _fixtures;
};

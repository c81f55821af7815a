/*
 * `read` fills the four fields by position, in the struct's order, while `amount` finds them by
 * exact, case-sensitive key.
 */
#include "resource_triple.h"

#include "json_read.h"

ResourceTriple ResourceTriple::read(const QJsonObject& o) {
    return {jnum(o, "metal"), jnum(o, "crystal"), jnum(o, "deuterium"), jnum(o, "energy")};
}

double ResourceTriple::amount(const QString& key) const {
    if (key == "metal") return metal;
    if (key == "crystal") return crystal;
    if (key == "deuterium") return deuterium;
    if (key == "energy") return energy;
    return 0;
}

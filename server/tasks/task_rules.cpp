#include "task_rules.h"

namespace TaskRules {

namespace {
const qint64 DAY_MS = 24 * 3600 * 1000LL;

QJsonObject pack(double metal, double crystal, double deuterium = 0) {
    QJsonObject r{{"metal", metal}, {"crystal", crystal}};
    if (deuterium > 0) r["deuterium"] = deuterium;
    return r;
}
} // namespace

const QList<GuideStep>& guide() {
    static const QList<GuideStep> steps{
        {"Die erste Metallmine",
         "Metall ist das Rückgrat jeder Kolonie.",
         "Tippe auf die Metallmine und baue sie aus.",
         {"building", "metal_mine", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(300, 150)},
        {"Strom für die Minen",
         "Minen brauchen Energie. Ein Solarkraftwerk liefert sie.",
         "Tippe auf das Solarkraftwerk und baue es aus.",
         {"building", "solar_plant", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(300, 200)},
        {"Kristall fördern",
         "Ohne Kristall keine Technik: baue die Kristallmine.",
         "",
         {"building", "crystal_mine", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(400, 250)},
        {"Mehr Metall",
         "Bringe die Metallmine auf Stufe 3.",
         "Mehrere Aufträge stehen in der Bauschlange an.",
         {"building", "metal_mine", 3},
         "build_boost",
         "Bauschub",
         {{"percent", 50}}},
        {"Das Netz verstärken",
         "Bringe das Solarkraftwerk auf Stufe 3.",
         "",
         {"building", "solar_plant", 3},
         "resource_pack",
         "Rohstoffpaket",
         pack(800, 400)},
        {"Deuterium gewinnen",
         "Der Synthetisierer gewinnt Deuterium, den Treibstoff deiner Flotten.",
         "",
         {"building", "deuterium_synth", 2},
         "resource_pack",
         "Rohstoffpaket",
         pack(900, 500, 200)},
        {"Das Forschungslabor",
         "Mit dem Labor beginnt die Forschung.",
         "",
         {"building", "research_lab", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(1000, 800, 200)},
        {"Energietechnik",
         "Erforsche Energietechnik im Forschungslabor.",
         "Der Reiter Forschung zeigt alle Felder.",
         {"research", "energy_tech", 1},
         "research_boost",
         "Forschungsschub",
         {{"percent", 30}}},
        {"Roboter an die Arbeit",
         "Die Roboterfabrik beschleunigt jeden Bau. Bringe sie auf Stufe 2.",
         "",
         {"building", "robotics_factory", 2},
         "resource_pack",
         "Rohstoffpaket",
         pack(1500, 1000, 300)},
        {"Die Raumschiffwerft",
         "Die Werft baut Schiffe und Verteidigung.",
         "",
         {"building", "shipyard", 1},
         "build_boost",
         "Bauschub",
         {{"percent", 50}}},
        {"Verbrennungstriebwerk",
         "Ohne Antrieb fliegt kein Jäger.",
         "",
         {"research", "combustion_drive", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(2000, 1200, 500)},
        {"Die erste Staffel",
         "Baue zwei Leichte Jäger in der Werft.",
         "",
         {"ships", "light_fighter", 2},
         "fleet_gift",
         "Flottengeschenk",
         {{"ships", QJsonObject{{"light_fighter", 2}}}}},
    };
    return steps;
}

const QList<Chapter>& story() {
    static const QList<Chapter> chapters{
        {"Ankunft",
         {{"Boden unter den Füßen",
           "Willkommen auf Orbanel, Kommandant. Wir brauchen Metall, bevor wir irgendetwas anderes brauchen.",
           "Metallmine auf Stufe 2",
           "Die ersten Erzwagen rollen. Ein Anfang.",
           {"building", "metal_mine", 2},
           pack(500, 250)},
          {"Licht an",
           "Die Nacht hier dauert lange. Ein Kraftwerk hält die Kolonie am Leben.",
           "Solarkraftwerk auf Stufe 2",
           "Die Lichter der Siedlung sieht man jetzt bis zum Horizont.",
           {"building", "solar_plant", 2},
           pack(600, 300),
           "Startkapital",
           "resource_pack",
           pack(1000, 500)}}},
        {"Kristallfieber",
         {{"Glitzern im Fels",
           "Die Sonden melden Kristalladern unter der Ebene.",
           "Kristallmine auf Stufe 2",
           "Kristall fließt. Die Techniker strahlen.",
           {"building", "crystal_mine", 2},
           pack(700, 400)},
          {"Schweres Wasser",
           "Deuterium aus dem Meer: der Treibstoff, auf den alle warten.",
           "Deuterium-Synthetisierer auf Stufe 1",
           "Die ersten Tanks füllen sich.",
           {"building", "deuterium_synth", 1},
           pack(800, 500, 100)}}},
        {"Wissen",
         {{"Ein Ort zum Denken",
           "Wer nicht forscht, bleibt stehen. Baue ein Labor.",
           "Forschungslabor auf Stufe 1",
           "Das Labor summt Tag und Nacht.",
           {"building", "research_lab", 1},
           pack(900, 700, 200)},
          {"Energie verstehen",
           "Unsere Kraftwerke können mehr, wenn wir die Energie verstehen.",
           "Energietechnik auf Stufe 1",
           "Die Formeln an der Wand ergeben jetzt einen Sinn.",
           {"research", "energy_tech", 1},
           pack(1000, 800, 200),
           "Forschungsschub",
           "research_boost",
           {{"percent", 30}}}}},
        {"Werkbank",
         {{"Helfende Hände",
           "Roboter bauen schneller als wir. Lass sie.",
           "Roboterfabrik auf Stufe 2",
           "Die Roboter arbeiten, während die Kolonie schläft.",
           {"building", "robotics_factory", 2},
           pack(1200, 800, 300)},
          {"Eine Werft",
           "Der Himmel wartet. Dafür brauchen wir eine Werft.",
           "Raumschiffwerft auf Stufe 1",
           "Das erste Gerüst steht am Hafen.",
           {"building", "shipyard", 1},
           pack(1500, 1000, 300)}}},
        {"Abflug",
         {{"Feuer unter dem Kiel",
           "Ohne Antrieb bleibt jedes Schiff ein Denkmal.",
           "Verbrennungstriebwerk auf Stufe 1",
           "Der Prüfstand bebt. Es funktioniert.",
           {"research", "combustion_drive", 1},
           pack(1600, 1000, 400)},
          {"Die Staffel",
           "Ein paar Jäger schützen die Frachter und halten Späher fern.",
           "3 Leichte Jäger",
           "Drei Jäger ziehen ihre Kreise über der Kolonie.",
           {"ships", "light_fighter", 3},
           pack(2000, 1200, 500),
           "Bauschub",
           "build_boost",
           {{"percent", 50}}}}},
        {"Vorrat",
         {{"Volle Lager",
           "Was wir fördern, muss irgendwo hin.",
           "Metallspeicher auf Stufe 1",
           "Die Hallen füllen sich.",
           {"building", "metal_storage", 1},
           pack(2200, 1400, 500)},
          {"Augen und Ohren",
           "Wer die Nachbarn kennt, schläft ruhiger.",
           "Spionagetechnik auf Stufe 1",
           "Die erste Sonde meldet sich aus dem Nachbarsystem.",
           {"research", "espionage_tech", 1},
           pack(2500, 1600, 600)}}},
        {"Horizont",
         {{"Schneller fliegen",
           "Der Impulsantrieb bringt uns weiter hinaus.",
           "Impulstriebwerk auf Stufe 1",
           "Die Karten der Galaxie werden größer.",
           {"research", "impulse_drive", 1},
           pack(3000, 2000, 800)},
          {"Neue Welten",
           "Ein Kolonieschiff trägt uns zu einer neuen Welt.",
           "1 Kolonieschiff",
           "Orbanel war nur der Anfang.",
           {"ships", "colony_ship", 1},
           pack(4000, 2500, 1000),
           "Flottengeschenk",
           "fleet_gift",
           {{"ships", QJsonObject{{"small_cargo", 2}}}}}}},
    };
    return chapters;
}

int story_length() {
    int n = 0;
    for (const Chapter& c : story())
        n += int(c.steps.size());
    return n;
}

const QList<ColonyStep>& colony_steps() {
    static const QList<ColonyStep> steps{
        {"Die Mine der Kolonie",
         "Bringe die Metallmine der Kolonie auf Stufe 3.",
         {"building", "metal_mine", 3},
         pack(1200, 600)},
        {"Strom für die Kolonie",
         "Bringe das Solarkraftwerk der Kolonie auf Stufe 3.",
         {"building", "solar_plant", 3},
         pack(1200, 800)},
        {"Kristall der Kolonie",
         "Bringe die Kristallmine der Kolonie auf Stufe 2.",
         {"building", "crystal_mine", 2},
         pack(1500, 1000, 300)},
    };
    return steps;
}

const QList<DailyKind>& daily_pool() {
    static const QList<DailyKind> pool{
        {"buildings",
         "Bauherr des Tages",
         "Schließe heute 2 Gebäudestufen ab.",
         2,
         2,
         "resource_pack",
         "Rohstoffpaket",
         {},
         10},
        {"research",
         "Forschergeist",
         "Schließe heute eine Forschungsstufe ab.",
         1,
         0,
         "research_boost",
         "Forschungsschub",
         {{"percent", 25}},
         10},
        {"ships", "Werftschicht", "Baue heute 5 Schiffe.", 5, 3, "resource_pack", "Rohstoffpaket", {}, 15},
        {"defense",
         "Wehrhaft",
         "Baue heute 4 Verteidigungsanlagen.",
         4,
         2,
         "resource_pack",
         "Rohstoffpaket",
         {},
         10},
        {"raids",
         "Beutezug",
         "Schließe heute einen Angriff ab.",
         1,
         3,
         "resource_pack",
         "Rohstoffpaket",
         {},
         20},
        {"buildings",
         "Großbaustelle",
         "Schließe heute 5 Gebäudestufen ab.",
         5,
         0,
         "build_boost",
         "Bauschub",
         {{"percent", 50}},
         20},
    };
    return pool;
}

qint64 day_of(qint64 ms) {
    return ms >= 0 ? ms / DAY_MS : (ms - DAY_MS + 1) / DAY_MS;
}

qint64 day_start_ms(qint64 day) {
    return day * DAY_MS;
}

QList<int> dailies_for(int account, qint64 day) {
    const int size = int(daily_pool().size());
    const int first = int((qint64(account) * 7 + day) % size);
    QList<int> picks;
    for (int n = 0; n < DAILIES_PER_DAY && n < size; ++n)
        picks.append((first + n) % size);
    return picks;
}

int daily_id(qint64 day, int n) {
    return int((day % 100000) * 10 + n + 1);
}

} // namespace TaskRules

/*
 * Holds the story as one fixed table and answers questions about positions in it. chapters()
 * builds the table on first use, and total_steps() and locate() both walk it instead of keeping
 * counts of their own. Progress is a single number, the steps already done, which locate() turns
 * into a chapter and a step within it. The order of the entries is therefore part of the meaning:
 * a step inserted or moved shifts the position of those behind it.
 */
#include "story_rules.h"

namespace StoryRules {

namespace {
// Builds a resource triple. A zero is written like any other amount, so res(150, 60, 0) still has
// a "deuterium" key and readers find all three.
QJsonObject res(int metal, int crystal, int deuterium) {
    return {{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}};
}
} // namespace

// The static list is built once, on the first call, and later calls return a reference to the same
// object, so references to its steps stay valid while the program runs. Each step is filled by
// position in the field order of Step: after the target come reward, reward_kind, bonus_name,
// bonus and outro. The {} entries must stay, because leaving one out would move the outro into
// another field. Goals of kind "ships" and "buildings_total" have an empty key, since they count
// across kinds.
const QList<Chapter>& chapters() {
    // clang-format off
    static const QList<Chapter> list = {
        {"Landung",
         {{"Strom für die Kolonie", "Wir sind gelandet, Kommandant. Ohne Strom bleibt hier alles dunkel.",
           "Baue das Solarkraftwerk auf Stufe 1", "building", "solar_plant", 1, res(150, 60, 0), {}, {}, {},
           "Die ersten Lichter brennen. Die Kolonie atmet."},
          {"Erz aus dem Fels", "Der Boden ist reich an Metall. Holen wir es heraus.",
           "Baue die Metallmine auf Stufe 2", "building", "metal_mine", 2, res(200, 100, 0), {}, {}, {},
           "Die Förderbänder laufen. Hör nur, wie sie singen."},
          {"Kristalladern", "Unter der Ebene liegen Kristalle. Wir brauchen sie für alles Feine.",
           "Baue die Kristallmine auf Stufe 2", "building", "crystal_mine", 2, res(200, 150, 50), "resource_pack",
           "Landegeld", res(300, 200, 0),
           "Die Landung ist geglückt. Ab heute ist diese Welt dein Zuhause."}}},
        {"Wurzeln",
         {{"Treibstoff", "Ohne Deuterium kommt keine Flotte vom Boden.", "Baue den Deuteriumsynthetisierer auf Stufe 2",
           "building", "deuterium_synth", 2, res(300, 200, 100), {}, {}, {}, "Das Wasser gibt uns den Treibstoff."},
          {"Genug Energie", "Die Minen hungern nach Strom.", "Baue das Solarkraftwerk auf Stufe 3", "building",
           "solar_plant", 3, res(400, 250, 100), {}, {}, {}, "Die Netze halten. Weiter so."},
          {"Ein Labor", "Wissen ist unser nächster Rohstoff.", "Baue das Forschungslabor auf Stufe 1", "building",
           "research_lab", 1, res(500, 400, 200), "build_boost", {}, {},
           "Die Kolonie hat Wurzeln geschlagen. Jetzt beginnt das Lernen."}}},
        {"Funken",
         {{"Energietechnik", "Alles beginnt mit der Energie.", "Erforsche Energietechnik auf Stufe 1", "research",
           "energy_tech", 1, res(400, 600, 200), {}, {}, {}, "Die Formeln stimmen. Wir verstehen mehr."},
          {"Feuer im Triebwerk", "Ein Antrieb bringt uns zu den Sternen.",
           "Erforsche den Verbrennungsantrieb auf Stufe 1", "research", "combustion_drive", 1, res(600, 400, 300), {},
           {}, {}, "Die Brennkammer zündet. Ein gutes Geräusch."},
          {"Roboter", "Maschinen bauen schneller als Hände.", "Baue die Roboterfabrik auf Stufe 2", "building",
           "robotics_factory", 2, res(800, 500, 200), "research_boost", {}, {},
           "Funken sind geflogen. Aus ihnen wird ein Feuer."}}},
        {"Werft",
         {{"Die Werft", "Schiffe brauchen ein Zuhause.", "Baue die Raumschiffwerft auf Stufe 1", "building", "shipyard",
           1, res(900, 600, 300), {}, {}, {}, "Die Docks stehen offen."},
          {"Erste Schiffe", "Eine Flotte beginnt mit dem ersten Rumpf.", "Baue 3 Schiffe", "ships", {}, 3,
           res(1000, 700, 300), {}, {}, {}, "Drei Silhouetten am Himmel. Stolz?"},
          {"Ausbau", "Eine starke Kolonie ruht auf vielen Gebäuden.", "Erreiche zusammen 20 Gebäudestufen",
           "buildings_total", {}, 20, res(1200, 800, 400), "fleet_gift", "Werftprämie", res(500, 500, 0),
           "Die Werft ist unser Tor nach draußen."}}},
        {"Weite",
         {{"Mehr Metall", "Der Bedarf wächst mit jedem Schiff.", "Baue die Metallmine auf Stufe 8", "building",
           "metal_mine", 8, res(1500, 800, 300), {}, {}, {}, "Die Schächte reichen tiefer."},
          {"Mehr Kristall", "Auch die Kristalle müssen mithalten.", "Baue die Kristallmine auf Stufe 6", "building",
           "crystal_mine", 6, res(1500, 1200, 400), {}, {}, {}, "Die Adern scheinen endlos."},
          {"Eine Flotte", "Zehn Schiffe sind ein Anfang.", "Baue 10 Schiffe", "ships", {}, 10, res(2000, 1500, 600),
           "resource_pack", {}, {}, "Die Weite ruft. Wir sind bereit."}}},
        {"Echo",
         {{"Tiefer forschen", "Unsere Energie reicht noch nicht für große Pläne.",
           "Erforsche Energietechnik auf Stufe 4", "research", "energy_tech", 4, res(2000, 2500, 800), {}, {}, {},
           "Das Labor summt Tag und Nacht."},
          {"Schnellere Hände", "Die Fabrik kann mehr.", "Baue die Roboterfabrik auf Stufe 5", "building",
           "robotics_factory", 5, res(2500, 1800, 800), {}, {}, {}, "Alles geht schneller."},
          {"Gewachsen", "Eine Kolonie von Gewicht.", "Erreiche zusammen 60 Gebäudestufen", "buildings_total", {}, 60,
           res(3000, 2200, 1000), "build_boost", {}, {}, "Man hört von uns, weit draußen."}}},
        {"Tavirel",
         {{"Große Werft", "Größere Schiffe brauchen größere Docks.", "Baue die Raumschiffwerft auf Stufe 6",
           "building", "shipyard", 6, res(4000, 3000, 1500), {}, {}, {}, "Die Docks ragen in den Himmel."},
          {"Eine Armada", "Dreißig Schiffe, Kommandant.", "Baue 30 Schiffe", "ships", {}, 30, res(5000, 4000, 2000),
           {}, {}, {}, "Die Formation steht."},
          {"Tavirel", "Dies ist der Name, den sie der Kolonie geben werden.", "Erreiche zusammen 120 Gebäudestufen",
           "buildings_total", {}, 120, res(8000, 6000, 3000), "resource_pack", "Erbe von Tavirel",
           res(4000, 4000, 2000), "Die Geschichte ist erzählt. Was jetzt kommt, schreibst du allein."}}},
    };
    // clang-format on
    return list;
}

// Sums the real chapter sizes, so a chapter of another length needs no change here. With seven
// chapters of three steps the result is 21, which is also the first value of `done` that locate()
// answers with {-1, -1}.
int total_steps() {
    int n = 0;
    for (const Chapter& c : chapters())
        n += int(c.steps.size());
    return n;
}

// Walks the chapters and takes each one's length off `done` until the rest falls inside a chapter.
// For done = 4 the first chapter takes 3, the remaining 1 lies in the second, and the result is
// {1, 1}. `done` must be 0 or more.
QPair<int, int> locate(int done) {
    int left = done;
    const QList<Chapter>& list = chapters();
    for (int c = 0; c < list.size(); ++c) {
        // Strictly less, because a rest equal to the chapter's size means that the chapter is
        // finished: done = 3 gives {1, 0}, the first step of the second chapter.
        if (left < list[c].steps.size()) return {c, left};
        left -= int(list[c].steps.size());
    }
    // Reached once every step is done, for instance with done = 21. Callers must test for -1
    // before they index the list.
    return {-1, -1};
}

} // namespace StoryRules

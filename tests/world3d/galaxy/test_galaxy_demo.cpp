// The demo universe: grid numbering, the revealed discs, the fixed entries and slots, the rules of
// a generated system, and a frozen snapshot of the seeded draws.
#include "galaxy_demo.h"
#include "json_read.h"
#include "test_support.h"
#include "text_hash.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// Searches by the system field, since the array holds only some systems and an index says nothing
// about the number. A system without an entry gives an empty object.
QJsonObject entry_of(const QJsonArray& systems, int s) {
    for (const QJsonValue& v : systems)
        if (jint(v.toObject(), "system") == s) return v.toObject();
    return {};
}

// A planet_id of 0 marks a free slot; a slot with only debris is therefore not counted.
int occupied(const QJsonObject& view) {
    int n = 0;
    for (const QJsonValue& v : jarr(view, "slots"))
        n += jint(v.toObject(), "planet_id") != 0;
    return n;
}
} // namespace

// The demo data comes from static functions, so the tests need no setup and can call them in any
// order. The system list supplies the entries from which system() builds a view with its slots,
// and several tests check that the two agree. Fixed places are checked by value, drawn ones by
// rules and by the snapshot.
class TestGalaxyDemo : public QObject {
    Q_OBJECT
private slots:
    // Columns and rows run from 1 to 100 and wrap at both ends; the number is (y - 1) * 100 + x.
    // So (38, 57) gives 5638, column 101 becomes 1, -98 becomes 2, and (0, 0) becomes (100, 100).
    void system_at_wraps() {
        const struct {
            int x, y, s;
        } cases[] = {{0, 0, 10000},  {101, 1, 1},    {1, 1, 1},      {100, 100, 10000}, {38, 57, 5638},
                     {44, 52, 5144}, {52, 63, 6252}, {29, 49, 4829}, {95, 60, 5995},    {-98, 1, 2}};
        for (const auto& c : cases)
            QCOMPARE(GalaxyDemo::system_at(c.x, c.y), c.s);
    }

    void revealed_discs() {
        const QJsonArray r = GalaxyDemo::revealed();
        QCOMPARE(r.size(), 370);
        QSet<int> set;
        for (int i = 0; i < r.size(); ++i) {
            // Strictly rising numbers also rule out duplicates where discs overlap.
            if (i > 0) QVERIFY(r[i].toInt() > r[i - 1].toInt());
            set.insert(r[i].toInt());
        }
        for (int s : {6252, 4829, 5995, GalaxyDemo::OWN_SYSTEM, GalaxyDemo::COLONY_SYSTEM})
            QVERIFY2(set.contains(s), qPrintable(QString::number(s)));
    }

    void systems_fixed_and_repeatable() {
        const QJsonArray a = GalaxyDemo::systems(), b = GalaxyDemo::systems();
        // Two calls must give the same result, so no random state may carry over from one to the
        // next.
        QCOMPARE(a, b);
        for (int i = 1; i < a.size(); ++i)
            QVERIFY(jint(a[i].toObject(), "system") > jint(a[i - 1].toObject(), "system"));
        const QJsonObject home = entry_of(a, GalaxyDemo::OWN_SYSTEM);
        QCOMPARE(jint(home, "planets"), 7);
        for (const char* flag : {"own", "debris", "alien", "federation"})
            QVERIFY(jbool(home, flag));
        const QJsonObject colony = entry_of(a, GalaxyDemo::COLONY_SYSTEM);
        QCOMPARE(jint(colony, "planets"), 3);
        QVERIFY(jbool(colony, "own") && !jbool(colony, "alien") && !jbool(colony, "debris"));
        const QJsonObject nest = entry_of(a, GalaxyDemo::system_at(41, 55));
        // An entry may be alien with a planet count of 0.
        QVERIFY(jbool(nest, "alien") && !jbool(nest, "own") && jint(nest, "planets") == 0);
        QCOMPARE(jint(entry_of(a, GalaxyDemo::system_at(36, 54)), "planets"), 4);
    }

    // The seeded draws frozen: a change of the generator or of the draw order shows here.
    void snapshot() {
        const QJsonArray systems = GalaxyDemo::systems();
        int alien = 0, fed = 0, debris = 0, planets = 0;
        for (const QJsonValue& v : systems) {
            const QJsonObject e = v.toObject();
            // Each flag adds 0 or 1, so the sums count systems; the last one adds up planets
            // instead.
            alien += jbool(e, "alien");
            fed += jbool(e, "federation");
            debris += jbool(e, "debris");
            planets += int(jint(e, "planets"));
        }
        const QString counts =
            QString("%1 %2 %3 %4 %5").arg(systems.size()).arg(alien).arg(fed).arg(debris).arg(planets);
        const QByteArray json = QJsonDocument(systems).toJson(QJsonDocument::Compact);
        // The view of one system has a hash of its own, because its slots are not part of the
        // systems list.
        const QByteArray view =
            QJsonDocument(GalaxyDemo::system(4829, entry_of(systems, 4829))).toJson(QJsonDocument::Compact);
        // In order: systems, alien, federation, debris, planets. The counts are compared before
        // the hashes, so a shift in the numbers is reported in readable form first.
        QCOMPARE(counts, QStringLiteral("585 48 16 42 1023"));
        // The hash covers the whole compact JSON text, so a renamed key or a changed value alters
        // it even when the counts agree.
        QCOMPARE(text_hash(json.toStdString()), std::uint32_t(3154263316u));
        QCOMPARE(text_hash(view.toStdString()), std::uint32_t(2665665467u));
    }

    void position_counts_and_home_slots() {
        const struct {
            int system, positions;
        } cases[] = {{1, 15}, {2, 14}, {GalaxyDemo::OWN_SYSTEM, 12}, {GalaxyDemo::COLONY_SYSTEM, 8}};
        for (const auto& c : cases) {
            const QJsonObject v = GalaxyDemo::system(c.system);
            QCOMPARE(jint(v, "positions"), c.positions);
            // Free positions have a slot too, so the array is as long as the position count.
            QCOMPARE(jarr(v, "slots").size(), c.positions);
        }
        const QJsonArray home = jarr(GalaxyDemo::system(GalaxyDemo::OWN_SYSTEM), "slots");
        const QJsonObject own = home[3].toObject(), nest = home[8].toObject(), wreck = home[2].toObject();
        QVERIFY(jbool(own, "is_self") && jint(own, "planet_id") == 1 && jint(own, "owner_id") == 1);
        QVERIFY(jbool(nest, "is_alien") && jint(nest, "alien_level") == 4);
        QCOMPARE(jint(jobj(nest, "threat"), "recommended"), 60000);
        // Debris can lie at a position without a planet: the id is 0 while the metal is there.
        QCOMPARE(jint(wreck, "planet_id"), 0);
        QCOMPARE(jint(wreck, "debris_metal"), 64000);
        QCOMPARE(jtext(home[1].toObject(), "owner"), GalaxyDemo::player_names()[4]);
        QVERIFY(jbool(home[9].toObject(), "inactive"));
    }

    void nine_planets_in_eight_positions() {
        // Asks for nine planets and every special kind where only eight positions exist. The
        // surplus must be dropped without losing the nest, the outpost, the own colony or the
        // debris.
        const QJsonObject entry{{"system", GalaxyDemo::COLONY_SYSTEM},
                                {"planets", 9},
                                {"own", true},
                                {"alien", true},
                                {"federation", true},
                                {"debris", true}};
        const QJsonObject v = GalaxyDemo::system(GalaxyDemo::COLONY_SYSTEM, entry);
        QCOMPARE(occupied(v), 8);
        int nests = 0, outposts = 0, own = 0, debris = 0;
        for (const QJsonValue& s : jarr(v, "slots")) {
            const QJsonObject o = s.toObject();
            nests += jbool(o, "is_alien");
            outposts += jbool(o, "is_federation");
            own += jbool(o, "is_self");
            debris += jint(o, "debris_metal") > 0;
            // The loot grows with the nest's level: level 2 shows 84000 metal.
            if (jbool(o, "is_alien"))
                QCOMPARE(jint(jobj(o, "loot_preview"), "metal"), 42000 * jint(o, "alien_level"));
            if (jbool(o, "is_self")) QCOMPARE(jtext(o, "planet_name"), GalaxyDemo::OWN_COLONY);
            // Sixteen ids are set aside for each system, enough for up to 15 positions, so ids of
            // different systems do not collide: system 100, position 3 gives 1603.
            if (jint(o, "planet_id") != 0)
                QCOMPARE(jint(o, "planet_id"), GalaxyDemo::COLONY_SYSTEM * 16 + jint(o, "position"));
        }
        QCOMPARE(nests, 1);
        QCOMPARE(outposts, 1);
        QCOMPARE(own, 1);
        QCOMPARE(debris, 1);
        // The same entry must give the same view again, slot by slot.
        QCOMPARE(GalaxyDemo::system(GalaxyDemo::COLONY_SYSTEM, entry), v);
    }

    void unrevealed_keeps_positions() {
        // The entry names three planets, but a fogged view keeps only the position count, the same
        // 14 as when revealed.
        const QJsonObject v = GalaxyDemo::system(2, {{"planets", 3}}, false);
        // The default of true makes a missing key fail as well; the view has to say false itself.
        QVERIFY(!jbool(v, "revealed", true));
        QCOMPARE(jint(v, "positions"), 14);
        QVERIFY(jarr(v, "slots").isEmpty());
    }

    void fleets_relative_to_now() {
        // The time is passed in, so the expected stamps are fixed: the first fleet left 7 minutes
        // before it and arrives 11 minutes after it.
        const QDateTime now = QDateTime::fromString("2026-12-31T08:00:00Z", Qt::ISODate);
        const QJsonArray f = GalaxyDemo::fleets(now);
        QCOMPARE(f.size(), 4);
        const QJsonObject first = f[0].toObject(), third = f[2].toObject();
        QCOMPARE(jint(jobj(first, "target"), "system"), 6252);
        QCOMPARE(jtext(first, "depart_at"), QStringLiteral("2026-12-31T07:53:00Z"));
        QCOMPARE(jtext(first, "arrive_at"), QStringLiteral("2026-12-31T08:11:00Z"));
        QCOMPARE(jtext(third, "state"), QStringLiteral("returning"));
        QCOMPARE(jint(jobj(third, "target"), "system"), 5995);
        QCOMPARE(jint(jobj(f[3].toObject(), "origin"), "position"), 5);
    }
};

ORBANEL_TEST_MAIN(TestGalaxyDemo)
#include "test_galaxy_demo.moc"

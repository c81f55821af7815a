// The server's galaxy: the sensor scan reveals the systems within range of the player's planets,
// the map lists only what the sensors see, a system in the fog tells its positions alone, and a
// revealed system carries every field the slot rows read, for the world's planets and the
// computer-run residents.
#include "galaxy/residents.h"
#include "server_test_support.h"
#include "test_support.h"

#include <QJsonArray>
#include <QSet>

namespace {
// Turns a JSON number list into a set for lookup by system number. Duplicates collapse and an
// entry that is not a number becomes 0, which matches none of the systems 1 to 400.
QSet<int> ints(const QJsonArray& list) {
    QSet<int> out;
    for (const QJsonValue& v : list)
        out.insert(v.toInt());
    return out;
}

// Systems are numbered from 1, row by row, on a grid of 20 by 20 cells, so the remainder by 20 is
// the column and the quotient is the row. The result stays squared, which lets callers compare
// whole numbers with the squared radius.
int wrapped_distance2(int a, int b) {
    int dx = std::abs((a - 1) % 20 - (b - 1) % 20), dy = std::abs((a - 1) / 20 - (b - 1) / 20);
    // The grid wraps at its edges, so the shorter way round counts. Systems 1 and 20 lie 19
    // columns apart, but min(19, 1) makes them neighbours with a squared distance of 1.
    dx = std::min(dx, 20 - dx);
    dy = std::min(dy, 20 - dy);
    return dx * dx + dy * dy;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. The first three each start their
// own TestServer and sign up a fresh player; the last one calls the residents functions directly
// and needs no server.
class TestGalaxyDomain : public QObject {
    Q_OBJECT
private slots:
    void the_scan_reveals_the_systems_in_sensor_range() {
        TestServer s;
        const QString token = s.sign_up("erika");
        const QJsonObject planet = s.request("GET", "/api/overview", {}, token).body["planet"].toObject();
        const int galaxy = planet["galaxy"].toInt(), home = planet["system"].toInt();
        const QJsonObject scan = s.request("GET", QString("/api/galaxy/scan?galaxy=%1").arg(galaxy), {}, token).body.toObject();
        QCOMPARE(scan["total"].toInt(), 400);
        QCOMPARE(scan["radius"].toInt(), 3);
        QCOMPARE(scan["espionage"].toInt(), 0);
        const QSet<int> revealed = ints(scan["revealed"].toArray());
        // Counted by rows: 7 cells in the home row, 5 in each of the four rows one or two away,
        // and 1 in each of the two rows three away, so 7 + 20 + 2 = 29.
        QCOMPARE(revealed.size(), 29); // the cells within a radius of 3 on the wrapped grid
        // The comparison works both ways: a system in range must be listed and one out of range
        // must not be. With the count of 29 above, this also rules out stray numbers beyond 1 to
        // 400.
        for (int system = 1; system <= 400; ++system)
            QCOMPARE(revealed.contains(system), wrapped_distance2(system, home) <= 9);
        // Another galaxy lies wholly in the fog: the list is not empty (that would mean no fog).
        const int other = galaxy % 5 + 1;
        // The formula for the other galaxy stays within 1 to 5 and never gives the player's own: 2
        // leads to 3, and 5 wraps to 1.
        const QJsonArray dark = s.request("GET", QString("/api/galaxy/scan?galaxy=%1").arg(other), {}, token)
                                    .body["revealed"]
                                    .toArray();
        QCOMPARE(dark, QJsonArray{0});

        // The map names only revealed systems, the own one marked.
        const QJsonArray map =
            s.request("GET", QString("/api/galaxy/map?galaxy=%1").arg(galaxy), {}, token).body["systems"].toArray();
        // Stays false if the map never lists the home system, so an empty map cannot slip through
        // the loop unnoticed.
        bool own_seen = false;
        for (const QJsonValue& v : map) {
            const QJsonObject e = v.toObject();
            QVERIFY(revealed.contains(e["system"].toInt()));
            if (e["system"].toInt() == home) own_seen = e["own"].toBool() && e["planets"].toInt() >= 1;
        }
        QVERIFY(own_seen);
        // The map marks a dark galaxy differently from the scan: it answers with an empty list,
        // not with a list holding 0.
        QCOMPARE(s.request("GET", QString("/api/galaxy/map?galaxy=%1").arg(other), {}, token).body["systems"].toArray(),
                 QJsonArray{});
    }

    void a_system_in_the_fog_tells_its_positions_only() {
        TestServer s;
        const QString token = s.sign_up("erika");
        const QJsonObject planet = s.request("GET", "/api/overview", {}, token).body["planet"].toObject();
        const int galaxy = planet["galaxy"].toInt(), home = planet["system"].toInt();
        // Adding 200 and wrapping keeps the number within 1 to 400: home 1 gives 201, home 300
        // gives 100. Ten rows is the farthest apart two rows can be on the wrapped grid, so the
        // squared distance of 100 is well past the sensor limit of 9.
        const int far = (home + 200 - 1) % 400 + 1; // ten rows away
        const Reply fog = s.request("GET", QString("/api/galaxy?galaxy=%1&system=%2").arg(galaxy).arg(far), {}, token);
        QCOMPARE(fog.status, 200);
        // The default of true makes a missing field fail here; with the usual default of false it
        // would look like a proper answer.
        QCOMPARE(fog.body["revealed"].toBool(true), false);
        QCOMPARE(fog.body["positions"].toInt(), 15);
        // The key has to be absent, since an empty slot list would read as a system with nothing
        // in it.
        QVERIFY(!fog.body.toObject().contains("slots"));
        QCOMPARE(s.request("GET", "/api/galaxy?galaxy=9&system=1", {}, token).status, 400);
    }

    void a_revealed_system_carries_every_slot_field() {
        TestServer s;
        const QString token = s.sign_up("erika");
        const QJsonObject planet = s.request("GET", "/api/overview", {}, token).body["planet"].toObject();
        const int galaxy = planet["galaxy"].toInt(), home = planet["system"].toInt();
        const QJsonObject view =
            s.request("GET", QString("/api/galaxy?galaxy=%1&system=%2").arg(galaxy).arg(home), {}, token).body.toObject();
        QCOMPARE(view["revealed"].toBool(), true);
        const QJsonArray slot_list = view["slots"].toArray();
        QCOMPARE(slot_list.size(), 15);
        // Positions count from 1 and the array from 0, so position 4 is slot_list[3]. The loop at
        // the end of this block checks that the list is in that order without gaps.
        const QJsonObject own = slot_list[planet["position"].toInt() - 1].toObject();
        QCOMPARE(own["planet_id"].toInt(), planet["id"].toInt());
        QCOMPARE(own["owner"].toString(), QString("erika"));
        QCOMPARE(own["is_self"].toBool(), true);
        QCOMPARE(own["mode"].toString(), QString("pvp"));
        for (int p = 0; p < 15; ++p)
            QCOMPARE(slot_list[p].toObject()["position"].toInt(), p + 1);

        // Every computer-run resident of the revealed systems shows with its fields.
        const QSet<int> revealed = ints(
            s.request("GET", QString("/api/galaxy/scan?galaxy=%1").arg(galaxy), {}, token).body["revealed"].toArray());
        // Counts the residents that were really compared. Without the check at the end, the test
        // would pass even if each one had been skipped.
        int residents_seen = 0;
        for (int system : revealed) {
            const QJsonArray here =
                s.request("GET", QString("/api/galaxy?galaxy=%1&system=%2").arg(galaxy).arg(system), {}, token)
                    .body["slots"]
                    .toArray();
            // The expected residents come from calling the generator in the test itself, so the
            // server's answer is measured against the same function rather than a copied list.
            for (const residents::Resident& r : residents::in_system(galaxy, system, 15)) {
                const QJsonObject slot = here[r.position - 1].toObject();
                if (slot["is_self"].toBool() || slot["planet_id"].toInt() != r.planet_id) continue; // a player took it
                ++residents_seen;
                QCOMPARE(slot["owner"].toString(), r.owner);
                QVERIFY(slot["planet_id"].toInt() > residents::ID_BASE);
                QCOMPARE(slot["is_alien"].toBool(), r.kind == residents::Resident::nest);
                QCOMPARE(slot["is_federation"].toBool(), r.kind == residents::Resident::federation);
                // Level, threat and loot preview are checked for nests alone. A missing key is not
                // an object, so isObject() also proves that the field is there.
                if (r.kind == residents::Resident::nest) {
                    QCOMPARE(slot["alien_level"].toInt(), r.level);
                    QVERIFY(slot["threat"].toObject()["bounty"].isObject());
                    QVERIFY(slot["loot_preview"].isObject());
                }
                if (r.kind == residents::Resident::rival) QCOMPARE(slot["mode"].toString(), r.mode);
            }
            // Debris is checked apart from the residents, so it has to show up in a slot that a
            // player has taken as well.
            for (const residents::Debris& d : residents::debris_in(galaxy, system, 15))
                QCOMPARE(here[d.position - 1].toObject()["debris_metal"].toInt(), d.metal);
        }
        QVERIFY(residents_seen > 0);
    }

    void the_residents_are_a_fixed_mix_of_every_kind() {
        QHash<int, int> kinds;
        int protected_rivals = 0, inactive = 0, debris = 0, bounties_by_three = 0;
        for (int g = 1; g <= 5; ++g) {
            for (int system = 1; system <= 400; ++system) {
                const QList<residents::Resident> here = residents::in_system(g, system, 15);
                QCOMPARE(residents::in_system(g, system, 15).size(), here.size()); // the same on every call
                QSet<int> positions;
                for (const residents::Resident& r : here) {
                    QVERIFY(r.position >= 1 && r.position <= 15);
                    // Callers find a slot by its position, so two residents on one position could
                    // not both be shown.
                    QVERIFY(!positions.contains(r.position));
                    positions.insert(r.position);
                    ++kinds[r.kind];
                    // A bool adds 0 or 1, which turns these sums into counters.
                    protected_rivals += r.mode == "pve";
                    inactive += r.inactive;
                    if (r.kind == residents::Resident::nest)
                        bounties_by_three += residents::nest_threat(r.level)["bounty_daily"].toInt() == 3;
                }
                // Counts the systems that hold debris, not the single debris fields.
                debris += !residents::debris_in(g, system, 15).isEmpty();
            }
        }
        // Lower limits over 5 x 400 = 2000 systems, so the mix may shift a little without breaking
        // the test. A kind that never occurred reads as 0 from the hash and fails its line.
        QVERIFY(kinds[residents::Resident::rival] > 300);
        QVERIFY(kinds[residents::Resident::nest] > 50);
        QVERIFY(kinds[residents::Resident::federation] > 20);
        QVERIFY(protected_rivals > 0 && inactive > 0 && debris > 50 && bounties_by_three > 0);
    }
};

ORBANEL_TEST_MAIN(TestGalaxyDomain)
#include "test_galaxy_domain.moc"

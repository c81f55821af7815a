// The colony look as plain functions: forced values against the planet's own, star names, the
// star's softening and power, the dust floor and the "WELT" line.
#include "colony_look.h"
#include "star_look.h"
#include "test_support.h"

#include <QtTest>

// Qt Test runs each private slot as a case of its own. The cases share no state, so their order
// does not matter.
class TestColonyLook : public QObject {
    Q_OBJECT
private slots:
    void the_planet_chooses_unless_forced() {
        ColonyOptions none;
        // The planet type alone does not settle the variant: "ice" at 1:1:2 becomes "tundra". The
        // star follows from the system, the middle number of the place.
        const ColonyLook::Choice own = ColonyLook::choose("ice", {1, 1, 2}, none);
        QCOMPARE(own.variant, QString("tundra"));
        QCOMPARE(own.star, StarLook::color(1));
        QCOMPARE(own.sun.height, PlanetVariant::sun_stand_for({1, 1, 2}).height);

        // A place of all zero stands for no place: the variant stays the planet type, the star is
        // the reference and the sun takes its defaults, height 40 and turn 37.
        const ColonyLook::Choice nowhere = ColonyLook::choose("volcanic", {0, 0, 0}, none);
        QCOMPARE(nowhere.variant, QString("volcanic"));
        QCOMPARE(nowhere.star, StarLook::REFERENCE);
        QCOMPARE(nowhere.sun.height, 40.0);
        QCOMPARE(nowhere.sun.turn, 37.0);

        // All four overrides at once, each differing from the planet's own value. The forced place
        // moves the system to 100, yet the star is BLUE, so a forced star wins over the one the
        // place would give.
        ColonyOptions forced;
        forced.welt = "desert";
        forced.stern = "blau";
        forced.sonne = std::pair{20.0, 100.0};
        forced.ort = std::array<int, 3>{1, 100, 4};
        const ColonyLook::Choice f = ColonyLook::choose("class_m", {1, 1, 2}, forced);
        QCOMPARE(f.variant, QString("desert"));
        QCOMPARE(f.where.system, int64_t(100));
        QCOMPARE(f.star, StarLook::BLUE);
        QCOMPARE(f.sun.height, 20.0);
        QCOMPARE(f.sun.turn, 100.0);

        // An unknown --welt= is ignored; a forced place of all zero leaves the planet's own.
        ColonyOptions odd;
        odd.welt = "lava";
        odd.ort = std::array<int, 3>{0, 0, 0};
        const ColonyLook::Choice o = ColonyLook::choose("class_m", {1, 100, 4}, odd);
        QCOMPARE(o.variant, QString("autumn"));
        QCOMPARE(o.where.system, int64_t(100));
    }

    // Names match in German and English whatever their case, and "ß" counts like "ss". Digits are
    // taken as a system number, while "rot", which names none of the four stars here, ends at the
    // star of system 0.
    void star_names() {
        const struct {
            const char* name;
            QVector4D star;
        } cases[] = {
            {"orange", StarLook::ORANGE}, {"ORANGE", StarLook::ORANGE}, {"Gelb", StarLook::YELLOW},
            {"yellow", StarLook::YELLOW}, {"weiss", StarLook::WHITE},   {"WEISS", StarLook::WHITE},
            {"weiß", StarLook::WHITE},    {"WEIß", StarLook::WHITE},    {"white", StarLook::WHITE},
            {"blau", StarLook::BLUE},     {"Blue", StarLook::BLUE},     {"4711", StarLook::color(4711)},
            {"rot", StarLook::color(0)},
        };
        // The names hold "ß" as several UTF-8 bytes, hence fromUtf8. The name is passed as the
        // failure message, since the loop alone would not tell which entry broke.
        for (const auto& c : cases)
            QVERIFY2(ColonyLook::star_by_name(QString::fromUtf8(c.name)) == c.star, c.name);
    }

    void a_blue_star_brightens_and_an_orange_one_dims() {
        // Only the star changes between the three calls below, so every difference in the values
        // comes from it.
        ColonyLook::Choice c{"class_m", {1, 1, 1}, StarLook::REFERENCE, {}};
        const ColonyLook::Values ref = ColonyLook::values(c);
        QCOMPARE(ref.sun_energy, 1.8f);
        QCOMPARE(ref.shadow_blur, 1.4f);

        c.star = StarLook::BLUE;
        const ColonyLook::Values blue = ColonyLook::values(c);
        // Heat is signed: above 0 for blue, below 0 for orange. Power moves three times as steeply
        // on the cool side, 0.36 against 0.12: a heat of 0.5 would give 1.06, one of -0.5 would
        // give 0.82.
        const double hot = StarLook::heat(StarLook::BLUE);
        QVERIFY(hot > 0);
        QCOMPARE(blue.power, 1.0 + hot * 0.12);
        // The star colour is softened before it multiplies the sun's base colour (1, 0.92, 0.8).
        // The air uses its own strengths, 0.82 for blue and 0.55 for orange.
        const QVector4D soft = StarLook::tint(StarLook::BLUE, 0.65);
        QCOMPARE(blue.sun_color, QVector3D(1.0f * soft.x(), 0.92f * soft.y(), 0.8f * soft.z()));
        QCOMPARE(blue.sun_energy, float(1.8 * blue.power));
        QCOMPARE(blue.air_tint, StarLook::tint(StarLook::BLUE, 0.82).toVector3D());

        c.star = StarLook::ORANGE;
        const ColonyLook::Values orange = ColonyLook::values(c);
        const double cool = StarLook::heat(StarLook::ORANGE);
        QVERIFY(cool < 0);
        QCOMPARE(orange.power, 1.0 + cool * 0.36);
        QCOMPARE(orange.air_tint, StarLook::tint(StarLook::ORANGE, 0.55).toVector3D());
        QVERIFY(orange.sun_energy < ref.sun_energy && ref.sun_energy < blue.sun_energy);
        // Blue sunlight is bluer than orange sunlight; the counter tint turns the rim the other way.
        QVERIFY(blue.sun_color.z() / blue.sun_color.x() > orange.sun_color.z() / orange.sun_color.x());
        // Blue divided by red compares hue alone, so the differing power of the two stars cannot
        // decide the result.
        QVERIFY(blue.rim_color.z() / blue.rim_color.x() < orange.rim_color.z() / orange.rim_color.x());
        QVERIFY(orange.shadow_blur > blue.shadow_blur);
        QVERIFY(orange.shadow_blur <= 1.6f && blue.shadow_blur >= 0.9f);
    }

    // Dust is a share of 220 with a floor of 8: 0.7 gives 154, while 0.02 would give 4.4 and is
    // raised to 8.
    void dust_and_shards_by_share() {
        QCOMPARE(ColonyLook::dust_particles(0.02f), 8);
        QCOMPARE(ColonyLook::dust_particles(0.7f), 154);
        QCOMPARE(ColonyLook::dust_particles(1.0f), 220);
        QCOMPARE(ColonyLook::values({"ice", {}, StarLook::REFERENCE, {}}).crystal_shards, 308);
        // The share is cut to a whole number, not rounded: 308 * 0.6 is 184.8 and gives 184
        // shards.
        QCOMPARE(ColonyLook::values({"class_m", {}, StarLook::REFERENCE, {}}).crystal_shards, int(308 * 0.6f));
    }

    void the_welt_line() {
        // The landscape is the planet type passed beside the choice, so it can differ from the
        // variant. The sun's angles are rounded to one decimal: 41.26 prints as 41.3 and 8.04 as
        // 8.0.
        const ColonyLook::Choice c{"tundra", {1, 1, 2}, StarLook::ORANGE, {41.26, 8.04}};
        QCOMPARE(ColonyLook::welt_line(c, "ice"),
                 QString("WELT variante=tundra landschaft=ice ort=1:1:2 stern=ffa85c sonne=41.3,8.0"));
    }
};

ORBANEL_TEST_MAIN(TestColonyLook)
#include "test_colony_look.moc"

// The rules of the trade sheets and the missions board as tables: rounding and "%.2f" texts, the
// federation's rate and its guard, comparison chips, offer scores and ranking, the partial accept,
// delivery and order texts, the own-offer model, the routes' blocker and sums, the history's own
// deals, chests, target lines and feet, the simulation's reading, and the board's dialog width;
// and a stepped slider whose range changes under it.
#include "json_read.h"
#include "missions_board_rules.h"
#include "step_slider.h"
#include "test_support.h"
#include "trade_sheet_rules.h"
#include "ui_colors.h"

#include <QDateTime>
#include <QTest>

namespace tsr = trade_sheet_rules;
namespace mbr = missions_board_rules;

namespace {
// Handed to the rules as an argument, so the texts do not depend on the real time of the run.
const double NOW = 1767225600; // 2026-01-01T00:00:00Z
// Offsets count from NOW, negative ones lie in the past, and fractions of a second are cut.
QString iso_at(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(NOW + seconds), Qt::UTC).toString(Qt::ISODate);
}
QJsonObject board_with(const QJsonObject& federation) {
    return {{"federation", federation}};
}
const QJsonObject FED{{"markup", 0.25},
                      {"values", QJsonObject{{"metal", 1.0}, {"crystal", 1.5}, {"deuterium", 3.0}}}};
// The kinds are seen from the side of whoever posted the offer: "give" is what an accepting player
// receives, "want" what that player pays. A lower ratio is therefore the better deal.
QJsonObject offer(int id, const QString& give, const QString& want, double ratio, bool mine = false) {
    return {{"id", id}, {"offer_kind", give}, {"want_kind", want}, {"ratio", ratio}, {"mine", mine}};
}
} // namespace

class TestTradeRules : public QObject {
    Q_OBJECT

private slots:
    void rounding_and_two_decimals() {
        // Halves go away from zero on both sides, so −10.5 becomes −11 and not −10. Values outside
        // the int range are held at its ends. The smallest int is written as a difference because
        // 2147483648 does not fit an int literal.
        const QList<QPair<double, int>> rounds = {{0.5, 1},     {-0.5, -1},  {1.49, 1},
                                                  {-10.5, -11}, {9.999, 10}, {0, 0},
                                                  {1e300, 2147483647}, {-1e300, -2147483647 - 1}};
        for (const auto& [v, r] : rounds)
            QCOMPARE(tsr::round_half_away(v), r);
        QCOMPARE(tsr::two_decimals(0.5333), QString("0.53"));
        QCOMPARE(tsr::two_decimals(2), QString("2.00"));
        QCOMPARE(tsr::two_decimals(2.004), QString("2.00"));
        // 1 ÷ 0.53 = 1.8868, so this is rounded up at the third decimal and not cut.
        QCOMPARE(tsr::two_decimals(1.0 / 0.53), QString("1.89"));
    }

    void federation_rate_yield_and_guard() {
        const tsr::Federation f = tsr::federation_of(board_with(FED));
        QVERIFY(f.present);
        QCOMPARE(f.name, QString::fromUtf8("Galaktische Föderation"));
        // 1000 × 1.0 ÷ (1.5 × 1.25) = 533.33, and the yield is floored to whole units. The rate in
        // the next line is the same quotient for a single unit, 0.5333.
        QCOMPARE(tsr::federation_yield(f, "metal", "crystal", 1000), 533.0);
        QCOMPARE(tsr::two_decimals(tsr::federation_rate(f, "metal", "crystal")), QString("0.53"));
        // A markup at or below −1 is no deal, not infinity or a negative yield.
        for (const double markup : {-1.0, -1.5, -100.0}) {
            // Works on a copy, as FED is shared by the other tests. At −1 the factor 1 + markup is
            // 0 and would be a division by zero; at −1.5 it is −0.5 and would turn the yield
            // negative.
            QJsonObject bad = FED;
            bad["markup"] = markup;
            const tsr::Federation g = tsr::federation_of(board_with(bad));
            QCOMPARE(tsr::federation_rate(g, "metal", "crystal"), 0.0);
            QCOMPARE(tsr::federation_yield(g, "metal", "crystal", 1000), 0.0);
        }
        // Missing values count 1.0; a zero get value is held at 0.001; no block, no federation.
        const tsr::Federation bare = tsr::federation_of(board_with(QJsonObject{{"markup", 0}}));
        QCOMPARE(tsr::federation_yield(bare, "metal", "crystal", 700), 700.0);
        // A text where the block should be counts as no federation.
        QVERIFY(!tsr::federation_of(QJsonObject{{"federation", "nein"}}).present);
        // The default markup applies even when the federation is absent.
        QCOMPARE(tsr::federation_of(QJsonObject{}).markup, 0.25);
    }

    void comparison_chips() {
        const QJsonArray prices{
            QJsonObject{{"offer_kind", "metal"}, {"want_kind", "crystal"}, {"price", 2.0}}};
        const tsr::Federation none;
        // The percentage is the offer's ratio against the price of 2.0: 1.8 is 10 % under it. The
        // wording is chosen after rounding, so 2.004, which is 0.2 % above, reads as equal to the
        // exchange.
        const QList<std::tuple<double, QString, QColor>> cases = {
            {1.8, QString::fromUtf8("10 % unter Börse"), UiColors::OK},
            {2.2, QString::fromUtf8("10 % über Börse"), UiColors::WARN},
            {2.004, QString::fromUtf8("wie Börse"), UiColors::TEXT_DIM},
            {1.97, QString::fromUtf8("2 % unter Börse"), UiColors::OK}, // −1.5 % rounds away from zero
            {1e300, QString::fromUtf8("2147483647 % über Börse"), UiColors::WARN}}; // held in an int
        for (const auto& [ratio, text, tone] : cases) {
            const tsr::Line chip = tsr::comparison_chip(offer(1, "metal", "crystal", ratio), prices, none);
            QCOMPARE(chip.text, text);
            QCOMPARE(chip.tone, tone);
        }
        // The federation as fallback: crystal for metal at 1.5 against 1.5 × 1.25.
        const tsr::Federation f = tsr::federation_of(board_with(FED));
        // The list has no price for crystal against metal and the opposite one is not used, so the
        // federation's 1.875 is the measure: 1.5 ÷ 1.875 = 0.8, which is 20 % under.
        QCOMPARE(tsr::comparison_chip(offer(1, "crystal", "metal", 1.5), prices, f).text,
                 QString::fromUtf8("20 % unter Föderation"));
        QVERIFY(tsr::comparison_chip(offer(1, "crystal", "metal", 1.5), prices, none).text.isEmpty());
        // A ratio of 0 cannot be compared, so there is no chip even though this pair has a price.
        QVERIFY(tsr::comparison_chip(offer(1, "metal", "crystal", 0), prices, f).text.isEmpty());
    }

    void scores_and_ranking() {
        // The player gives metal and looks for crystal. An offer that hands out crystal scores 2,
        // one that takes metal scores 1, and one that does both scores 3.
        QCOMPARE(tsr::match_score(offer(1, "crystal", "metal", 1), "metal", "crystal"), 3);
        QCOMPARE(tsr::match_score(offer(1, "crystal", "deuterium", 1), "metal", "crystal"), 2);
        QCOMPARE(tsr::match_score(offer(1, "deuterium", "metal", 1), "metal", "crystal"), 1);
        const QList<QJsonObject> offers = {
            offer(7, "crystal", "metal", 0.9), offer(3, "deuterium", "metal", 0.5),
            offer(9, "deuterium", "deuterium", 9, true), offer(5, "crystal", "metal", 0.9),
            offer(2, "crystal", "metal", 0.8)};
        // The result holds indices into the list, not ids. The player's own offer comes first,
        // then the higher score, then the lower ratio (0.8 before 0.9). The two equal offers at
        // 0.9 are ordered by id, 5 before 7, so the order is stable between refreshes.
        QCOMPARE(tsr::ranked(offers, "metal", "crystal"), (QList<int>{2, 4, 3, 0, 1}));
        QCOMPARE(tsr::objects_of(QJsonArray{1, QJsonObject{{"id", 4}}, "x"}).size(), 1);
    }

    void partial_accept_and_delivery_texts() {
        // The price is 5000 and the stock 3000, so the smaller of the two limits the slider. The
        // steps checked in this file fit a 200th of the maximum: 3000 ÷ 200 = 15.
        const tsr::Partial p = tsr::partial_range(5000, 3000);
        QCOMPARE(p.maximum, 3000);
        QCOMPARE(p.step, 15);
        // Paying 3000 of 5000 brings the same part of the goods: 10000 × 3000 ÷ 5000 = 6000.
        QCOMPARE(tsr::partial_get(10000, 5000, 3000), 6000.0);
        QCOMPARE(tsr::partial_range(5000, 0).maximum, 0);
        // Here the price is the limit, not the stock. 150 is too small for 200 steps, and the step
        // does not fall below 1, as a step of 0 could not move.
        QCOMPARE(tsr::partial_range(150, 900).step, 1);
        QCOMPARE(tsr::partial_range(5e9, 4e9).maximum, 2147483647); // a stock of billions

        // Without an arrival time the deal is still confirmed, only with no duration. An answer
        // that is no object is treated the same way.
        QCOMPARE(tsr::delivery_text(QJsonObject{{"ok", true}}, NOW),
                 QString::fromUtf8("Handel abgeschlossen — Transport unterwegs"));
        QCOMPARE(tsr::delivery_text("kein Objekt", NOW),
                 QString::fromUtf8("Handel abgeschlossen — Transport unterwegs"));
        QVERIFY(tsr::delivery_text(QJsonObject{{"arrive_at", iso_at(600)}, {"return_at", iso_at(1200)}}, NOW)
                    .startsWith(QString::fromUtf8("Transport gestartet — Lieferung in ")));
        // An arrival already past gets its own wording in place of a negative duration.
        QCOMPARE(tsr::order_time_text(iso_at(-5), NOW), QString::fromUtf8("Lieferung trifft ein …"));
        QVERIFY(tsr::order_time_text(iso_at(300), NOW).startsWith("Lieferung in "));
    }

    void search_pair_picks() {
        using P = tsr::SearchPair;
        // The flag tells which side is picked: true for the give side, false for the want side.
        // When the picked kind sits on the other side, that side moves to the first free kind.
        // Crystal is taken as wanted here, so giving moves to metal; a swap would have given
        // deuterium.
        QCOMPARE(tsr::pick(P{"crystal", "deuterium"}, false, "crystal"), (P{"metal", "crystal"}));
        QCOMPARE(tsr::pick(P{"metal", "deuterium"}, true, "deuterium"), (P{"deuterium", "metal"}));
        QCOMPARE(tsr::pick(P{"metal", "crystal"}, true, "metal"), (P{"metal", "crystal"}));
        QCOMPARE(tsr::pick(P{"metal", "crystal"}, false, "metal"), (P{"crystal", "metal"}));
    }

    void exchange_rate_tile() {
        const QJsonArray prices{
            QJsonObject{{"offer_kind", "crystal"}, {"want_kind", "metal"}, {"price", 2.0}},
            QJsonObject{{"offer_kind", "metal"}, {"want_kind", "deuterium"}, {"price", 0.4}}};
        // Only crystal against metal is listed, at 2.0, so the reverse is worked out as 1 ÷ 2.0. A
        // price listed in the asked direction is used as it is, and with neither the rate is 0.
        QCOMPARE(tsr::exchange_rate(prices, "metal", "crystal"), 0.5);
        QCOMPARE(tsr::exchange_rate(prices, "metal", "deuterium"), 0.4);
        QCOMPARE(tsr::exchange_rate(prices, "crystal", "deuterium"), 0.0);
    }

    void own_offer_model() {
        tsr::OfferForm form({{"metal", 20000}});
        // The form starts at 1000, although the stock would allow 20000.
        QCOMPARE(form.offer_amount(), 1000);
        // Public offers may ask for up to 130 % of the anchor value: 1000 × 1.3 ÷ 1.5 = 866.67,
        // floored to 866. The wanted amount starts at that top.
        QCOMPARE(form.want_maximum(), 866);
        QCOMPARE(form.want_amount(), 866);
        QCOMPARE(
            form.band_line(),
            (tsr::Line{QString::fromUtf8("Kurs 130 % des Ankerwerts, im erlaubten Band."), UiColors::OK}));
        form.choose_recipient("Vega");
        // A direct offer has a wider limit, and 1333 fits twice the anchor value: 1000 × 2 ÷ 1.5 =
        // 1333.33.
        QCOMPARE(form.want_maximum(), 1333);
        QCOMPARE(form.band_line().text,
                 QString("Direktangebot an Vega: Das Kursband gilt nicht, nur ihr beide seht es."));
        QCOMPARE(form.band_line().tone, UiColors::ACCENT_WARM);
        // Choosing the same recipient again clears the choice, so the public band and its lower
        // maximum return.
        form.choose_recipient("Vega");
        QCOMPARE(form.want_maximum(), 866);
        // At an anchor of 3 the limit is 1300 ÷ 3 = 433.33. The amount has to follow the falling
        // maximum, otherwise the old 866 would stand outside the allowed range.
        form.pick_want("deuterium");
        QCOMPARE(form.want_maximum(), 433);
        QCOMPARE(form.want_amount(), 433);
        QVERIFY(form.band_line().text.startsWith("Kurs 130 %"));
        // Picks: the offer kind moves the want kind away; the want side cannot take the offer kind.
        form.pick_want("crystal");
        // The displaced want side takes over the old offer kind. The next pair shows it best: with
        // crystal offered and deuterium wanted, offering deuterium leaves crystal wanted, not
        // metal, which is the first free kind. The search pair above behaves differently.
        form.pick_offer("crystal");
        QCOMPARE(form.want_kind(), QString("metal"));
        form.pick_want("deuterium");
        form.pick_offer("deuterium");
        QCOMPARE(form.want_kind(), QString("crystal"));
        // Deuterium is being offered at this point, so the pick is refused and the want kind stays
        // as it was.
        form.pick_want("deuterium");
        QCOMPARE(form.want_kind(), QString("crystal"));
        // Steps are multiples of 100.
        QCOMPARE(tsr::OfferForm::step_for(866), 100);
        // 45000 ÷ 200 = 225, brought to the hundred below. Small maxima such as 866 still get 100.
        QCOMPARE(tsr::OfferForm::step_for(45000), 200);
        QCOMPARE(tsr::OfferForm::step_for(100), 100);

        tsr::OfferForm small({{"metal", 300}});
        // A stock under the usual start of 1000 limits both the maximum and the first amount.
        QCOMPARE(small.offer_maximum(), 300);
        QCOMPARE(small.offer_amount(), 300);
        tsr::OfferForm empty({});
        // Even with nothing in stock the maximum stays at 100, so the slider keeps a usable range.
        // A maximum above 0 is therefore no proof that the player can pay.
        QCOMPARE(empty.offer_maximum(), 100);
        tsr::OfferForm rich({{"metal", 3e9}});
        QCOMPARE(rich.offer_maximum(), 2147483647);

        tsr::OfferForm half({{"metal", 20000}});
        // The value is 49.95 % and shows as 50 %, which is under the 70 % a public offer needs, so
        // the line turns into a warning.
        half.set_want_amount(333); // 333 × 1.5 ÷ 1000
        QCOMPARE(
            half.band_line(),
            (tsr::Line{QString::fromUtf8(
                           "Kurs 50 % des Ankerwerts: Öffentliche Angebote brauchen 70–130 % (Anker 3:2:1)."),
                       UiColors::WARN}));
    }

    void sliders_with_a_changing_maximum() {
        StepSlider want(100, 866, 100);
        want.set_amount(866);
        QCOMPARE(want.amount(), 866); // an off-grid maximum is reachable
        // 850 lies 16 from the top and 50 from 800, so it goes up. 820 is 20 from 800 and 46 from
        // the top, so it goes down.
        want.set_amount(850);
        QCOMPARE(want.amount(), 866);
        want.set_amount(820);
        QCOMPARE(want.amount(), 800);
        want.set_amount(866);
        want.set_amount_range(100, 433, 100);
        QCOMPARE(want.amount(), 433); // held to the new maximum
        want.set_amount_range(100, 1333, 100);
        // 433 was selectable only as the old top. On the new grid of 100, 200, 300 and so on it is
        // no point, and 400 is the nearest.
        QCOMPARE(want.amount(), 400); // not raised: the nearest point of the new grid
        StepSlider part(1, 3000, 15);
        part.set_amount(3000);
        QCOMPARE(part.amount(), 3000);
        // The grid is 1, 16, 31 up to 2986, with 3000 added as the top. 2995 is 5 from the top and
        // 9 from 2986; 2990 is 10 and 4 away.
        part.set_amount(2995);
        QCOMPARE(part.amount(), 3000);
        part.set_amount(2990);
        QCOMPARE(part.amount(), 2986);
        part.set_amount(1);
        QCOMPARE(part.amount(), 1);
    }

    void routes_and_history() {
        // Columns are office level, routes in use, route limit and planets. The order of the
        // checks shows in the first row: 0 of 0 routes would also meet the limit, but the missing
        // office is named first. An empty text means that a route can be created.
        const QList<std::tuple<int, int, int, int, QString, QColor>> blockers = {
            {0, 0, 0, 3, "Ohne Handelskontor keine Routen. Jede Stufe erlaubt eine.", UiColors::WARN},
            {2, 2, 2, 3, "Routenlimit erreicht (2/2). Kontor ausbauen schafft Platz.", UiColors::WARN},
            {1, 0, 1, 1, QString::fromUtf8("Für eine Route brauchst du eine zweite Kolonie als Ziel."),
             UiColors::TEXT_DIM},
            {2, 1, 2, 2, QString(), UiColors::TEXT_DIM}};
        for (const auto& [office, routes, max, planets, text, tone] : blockers) {
            const tsr::Line b = tsr::route_blocker(office, routes, max, planets);
            QCOMPARE(b.text, text);
            // With no text there is nothing to colour, so the tone is left unchecked.
            if (!text.isEmpty()) QCOMPARE(b.tone, tone);
        }
        // The sums include paused routes (4 + 1 and 3 + 2), and only the active count leaves them
        // out. The broken entry adds nothing to the sums but still counts as one of the three
        // routes.
        const tsr::RouteSums sums = tsr::route_sums(
            QJsonArray{QJsonObject{{"active", true}, {"delivered", 4}, {"missed", 3}}, "kaputt",
                       QJsonObject{{"active", false}, {"delivered", 1}, {"missed", 2}}});
        QCOMPARE(sums.routes, 3);
        QCOMPARE(sums.active, 1);
        QCOMPARE(sums.delivered, qint64(5));
        QCOMPARE(sums.missed, qint64(5));
        // Each single count is held to COUNT_MAX, so the 3e9 shrinks, but the total is 64 bits
        // wide: twice 2147483647 is 4294967294. The cast in the expected value comes before the
        // product for the same reason.
        const QJsonObject busy{{"delivered", 2147483647}, {"missed", 3e9}};
        const tsr::RouteSums big = tsr::route_sums(QJsonArray{busy, busy});
        QCOMPARE(big.delivered, qint64(2) * COUNT_MAX); // no int overflow
        QCOMPARE(big.missed, qint64(2) * COUNT_MAX);
        QVERIFY(tsr::own_deal({{"buyer", "ich"}, {"seller", "du"}}, "ich"));
        QVERIFY(!tsr::own_deal({{"buyer", "er"}, {"seller", "du"}}, "ich"));
        QVERIFY(!tsr::own_deal({}, ""));
    }

    void mission_chests_and_cards() {
        // A taken chest keeps its "reached" flag, so "taken" has to be looked at first, or the
        // chest would be offered again.
        QCOMPARE(mbr::chest_look({{"at", 30}, {"taken", true}, {"reached", true}}).text,
                 QString::fromUtf8("✓ 30"));
        QVERIFY(!mbr::chest_look({{"at", 30}, {"taken", true}, {"reached", true}}).enabled);
        const mbr::ChestLook reached =
            mbr::chest_look({{"at", 60}, {"reached", true}, {"reward_hours", 1.5}});
        // Half an hour is written as ½. With a reward of 0 hours the whole part after the dot is
        // dropped.
        QCOMPARE(reached.text, QString::fromUtf8("Kiste bei 60 holen · ≈ 1½ Std."));
        QVERIFY(reached.enabled);
        QCOMPARE(reached.tone, UiColors::ACCENT_WARM);
        QCOMPARE(mbr::chest_look({{"at", 60}, {"reached", true}, {"reward_hours", 0}}).text,
                 QString("Kiste bei 60 holen"));
        QCOMPARE(mbr::chest_look({{"at", 100}, {"reward_hours", 4}}).text,
                 QString::fromUtf8("bei 100 · ≈ 4 Std."));

        using F = mbr::Foot;
        // The rows fix the order of precedence: a finished mission whose target is gone can still
        // be claimed, and once claimed, "capped" outranks the plain claimed foot. With no flags at
        // all the mission can be planned.
        const QList<QPair<QJsonObject, F>> feet = {
            {{{"done", true}, {"gone", true}}, F::claim},
            {{{"done", true}, {"claimed", true}, {"capped", true}}, F::capped},
            {{{"done", true}, {"claimed", true}}, F::claimed},
            {{}, F::plan},
            {{{"gone", true}}, F::none}};
        for (const auto& [t, foot] : feet)
            QCOMPARE(int(mbr::foot_of(t)), int(foot));

        // The second argument says that the daily limit is reached. An unfinished mission then
        // announces no points, while a finished one keeps the line with its points and bonus.
        QCOMPARE(mbr::points_line({{"points", 20}}, true).text,
                 QString("Heute ohne Tagespunkte und Bonus (Tagesgrenze erreicht)"));
        QCOMPARE(mbr::points_line({{"points", 20}, {"done", true}, {"reward_name", "Kiste"}}, true).text,
                 QString::fromUtf8("+20 Punkte · Bonus: Kiste"));
        QCOMPARE(mbr::points_line({{"points", 20}}, false).tone, UiColors::ENERGY);

        const QJsonObject bounty{{"metal", 10}};
        QCOMPARE(int(mbr::bounty_of({{"bounty_payout", bounty}})), int(mbr::Bounty::payout));
        // The payout is empty but the threat still names a bounty, and that difference is read as
        // already collected today.
        QCOMPARE(int(mbr::bounty_of(
                     {{"bounty_payout", QJsonObject{}}, {"threat", QJsonObject{{"bounty", bounty}}}})),
                 int(mbr::Bounty::taken_today));
        QCOMPARE(int(mbr::bounty_of({})), int(mbr::Bounty::none));

        QCOMPARE(mbr::coords_text(QJsonObject{{"galaxy", 1}, {"system", 203}, {"position", 7}}),
                 QString("[1:203:7]"));
        // Broken coordinates become zeros, so the line keeps its form.
        QCOMPARE(mbr::coords_text("kaputt"), QString("[0:0:0]"));
        QCOMPARE(mbr::facts_line({{"distance", 2795}}, NOW), QString("Distanz 2795"));
        // An expiry in the past is dropped from the line, just as if none had been given.
        QCOMPARE(mbr::facts_line({{"distance", 10}, {"expires_at", iso_at(-60)}}, NOW),
                 QString("Distanz 10"));
        QVERIFY(mbr::facts_line({{"distance", 10}, {"expires_at", iso_at(3600)}}, NOW)
                    .contains(QString::fromUtf8(" · läuft ab in ")));

        // Entries that are no objects are left out, and the rest is sorted with the nearest first,
        // so 3.2 comes before 9.7.
        const QList<QJsonObject> sorted = mbr::sorted_targets(QJsonArray{
            QJsonObject{{"id", 1}, {"distance", 9.7}}, 5, QJsonObject{{"id", 2}, {"distance", 3.2}}});
        QCOMPARE(sorted.size(), 2);
        QCOMPARE(sorted[0]["id"].toInt(), 2);
    }

    void simulation_reading_and_dialog_width() {
        // The result is read either inside "report" or, as the defender case shows, from the top
        // level. Rounds arrive as a list whose length is counted, and the loss is the sum over the
        // resources: 3000 + 1000.
        const mbr::Simulation wrapped = mbr::simulation_of(QJsonObject{
            {"report",
             QJsonObject{{"winner", "attacker"},
                         {"rounds", QJsonArray{1, 2, 3}},
                         {"attacker_loss_value", QJsonObject{{"metal", 3000}, {"crystal", 1000}}}}}});
        QCOMPARE(wrapped.winner, QString("attacker"));
        QCOMPARE(wrapped.rounds, 3);
        QCOMPARE(wrapped.loss_value, 4000.0);
        QCOMPARE(mbr::simulation_of(QJsonObject{{"winner", "defender"}}).winner, QString("defender"));
        const mbr::Simulation broken = mbr::simulation_of(QJsonArray{1});
        QCOMPARE(broken.rounds, 0);
        QCOMPARE(broken.loss_value, 0.0);
        // With neither side named as winner the verdict is a draw, which is also where an
        // unreadable answer ends.
        QCOMPARE(mbr::verdict(broken.winner, broken.rounds).text, QString("Unentschieden nach 0 Runden"));
        // The tone takes the player's view, and the player is the attacker here.
        QCOMPARE(mbr::verdict("attacker", 2).tone, UiColors::OK);
        QCOMPARE(mbr::verdict("defender", 2).tone, UiColors::DANGER);
        // Falls back to the key itself, so a unit without a name still shows up in the loss line.
        const auto name = [](const QString& key) {
            return key == "light_fighter" ? QString("Leichter Jäger") : key;
        };
        QCOMPARE(mbr::loss_line("Deine Verluste", QJsonObject{}, name), QString("Deine Verluste: keine"));
        // Ships come before defenses, and kinds with a count of 0 are left out, so the drone does
        // not appear.
        QCOMPARE(mbr::loss_line("Verluste des Ziels",
                                QJsonObject{{"ships", QJsonObject{{"light_fighter", 4}, {"drone", 0}}},
                                            {"defenses", QJsonObject{{"rocket_launcher", 2}}}},
                                name),
                 QString::fromUtf8("Verluste des Ziels: 4 × Leichter Jäger, 2 × rocket_launcher"));
        // Deuterium does not count as debris, however much there is, and less than one whole unit
        // of metal is not worth a line either.
        QVERIFY(!mbr::shows_debris(QJsonObject{{"deuterium", 500}}));
        QVERIFY(!mbr::shows_debris(QJsonObject{{"metal", 0.6}}));
        QVERIFY(mbr::shows_debris(QJsonObject{{"crystal", 1}}));
        // The width is the window less 16, at most 600. 616 is the point where both agree, and 390
        // leaves 374.
        QCOMPARE(mbr::dialog_width(1280), 600.0);
        QCOMPARE(mbr::dialog_width(616), 600.0);
        QCOMPARE(mbr::dialog_width(390), 374.0);
    }
};

ORBANEL_TEST_MAIN(TestTradeRules)
#include "test_trade_rules.moc"

// The local server's account and colony rules: the second colony of a new account, power
// settings, play mode with its lock and inflow, vacation with its pause and halved output,
// abandoning a colony with its refund, renaming, password change, two-factor sign-in with codes
// computed from the secret, and deletion.
#include "credentials.h"
#include "server_test_support.h"
#include "test_support.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace {
// Gives an empty object when the reply's body is not an object, so a lookup in it yields an
// undefined value and the comparison fails instead of the access.
const QJsonObject body(const Reply& r) {
    return r.body.toObject();
}
} // namespace

// The slots that talk to a server each build their own TestServer, so accounts and clock start
// fresh and the slots can run in any order or alone.
class TestAccountGrowth : public QObject {
    Q_OBJECT
private slots:
    void new_account_has_a_home_and_a_colony() {
        TestServer s;
        const QString token = s.sign_up("pilot");
        // The home planet comes first and the colony second. The later tests take planets[0] and
        // planets[1] on the strength of this order.
        const QJsonArray planets = body(s.request("GET", "/api/overview", {}, token))["planets"].toArray();
        QCOMPARE(planets.size(), 2);
        QVERIFY(planets[0]["is_home"].toBool());
        QVERIFY(!planets[1]["is_home"].toBool());
        QCOMPARE(planets[1]["system"].toInt(), planets[0]["system"].toInt());
    }

    void power_setting_changes_output_and_energy() {
        TestServer s;
        const QString token = s.sign_up("pilot");
        const QJsonArray planets = body(s.request("GET", "/api/overview", {}, token))["planets"].toArray();
        const int colony = planets[1]["id"].toInt();
        const QJsonObject before =
            body(s.request("GET", QString("/api/planet?id=%1").arg(colony), {}, token));
        // The reply has the shape of the planet view, so its production compares directly with the
        // one read before the change.
        const Reply r = s.request(
            "POST", "/api/planet/power",
            {{"planet_id", colony}, {"key", "metal_mine"}, {"percent", 50}, {"preview", false}}, token);
        QCOMPARE(r.status, 200);
        const QJsonObject after = body(r);
        QCOMPARE(after["power_factors"]["metal_mine"].toInt(), 50);
        // Strictly less holds only because a new colony already has a metal mine at work; with no
        // output both sides would be 0.
        QVERIFY(after["production"]["metal_per_hour"].toDouble() <
                before["production"]["metal_per_hour"].toDouble());
        QVERIFY(after["production"]["energy_consumed"].toDouble() <
                before["production"]["energy_consumed"].toDouble());
        QCOMPARE(s.request("POST", "/api/planet/power",
                           {{"planet_id", colony}, {"key", "solar_plant"}, {"percent", 50}}, token)
                     .status,
                 400);
    }

    // The lock lasts 7 * 24 = 168 hours from the first choice. The test asks at 0, at 167 and at
    // 169 hours, one hour either side of the end, so it does not depend on what happens at the
    // exact moment.
    void play_mode_locks_for_a_week_and_names_the_inflow() {
        TestServer s;
        const QString token = s.sign_up("pilot");
        const QJsonObject pve = body(s.request("POST", "/api/mode", {{"mode", "pve"}}, token));
        QCOMPARE(pve["mode"].toString(), QString("pve"));
        QVERIFY(pve["inflow"]["hours"].toInt() > 0);
        QVERIFY(pve["inflow"]["limit"].toDouble() >= 0);
        QVERIFY(pve["inflow"]["hourly_yield"].isObject());
        // The first choice was free; from then on a change is refused.
        QCOMPARE(s.request("POST", "/api/mode", {{"mode", "pvp"}}, token).status, 400);
        s.wait(7 * 24 - 1);
        QCOMPARE(s.request("POST", "/api/mode", {{"mode", "pvp"}}, token).status, 400);
        s.wait(2);
        QCOMPARE(s.request("POST", "/api/mode", {{"mode", "pvp"}}, token).status, 200);
    }

    void vacation_runs_three_days_halves_output_and_pauses_a_week() {
        TestServer s;
        const QString token = s.sign_up("pilot");
        // The field is missing altogether until a first vacation has been started, not empty or
        // null.
        QVERIFY(!body(s.request("GET", "/api/vacation", {}, token)).contains("vacation_until"));
        const double before =
            body(s.request("GET", "/api/planet", {}, token))["production"]["metal_per_hour"].toDouble();
        const QJsonObject started = body(s.request("POST", "/api/vacation", {}, token));
        QVERIFY(started["active"].toBool());
        // Times travel as ISO text and are turned back into milliseconds. The test clock starts on
        // a whole second, so text without milliseconds loses nothing.
        const qint64 until =
            QDateTime::fromString(started["vacation_until"].toString(), Qt::ISODate).toMSecsSinceEpoch();
        const qint64 next = QDateTime::fromString(started["vacation_available_at"].toString(), Qt::ISODate)
                                .toMSecsSinceEpoch();
        QCOMPARE(until - s.now, 3 * 24 * TestServer::HOUR);
        // The pause counts from the vacation's end, not its start: 72 hours of vacation and 168 of
        // pause make the next one possible 240 hours after the start.
        QCOMPARE(next - until, 7 * 24 * TestServer::HOUR);
        const double during =
            body(s.request("GET", "/api/planet", {}, token))["production"]["metal_per_hour"].toDouble();
        // QCOMPARE compares doubles with a small relative tolerance, so the halving need not match
        // to the last bit.
        QCOMPARE(during, before / 2);
        // A running vacation can neither be restarted nor prolonged.
        QCOMPARE(s.request("POST", "/api/vacation", {}, token).status, 400);
        // At 73 hours the vacation is over and the output is back to its full value, yet the pause
        // still refuses a new one.
        s.wait(3 * 24 + 1);
        QVERIFY(!body(s.request("GET", "/api/vacation", {}, token))["active"].toBool());
        QCOMPARE(body(s.request("GET", "/api/planet", {}, token))["production"]["metal_per_hour"].toDouble(),
                 before);
        QCOMPARE(s.request("POST", "/api/vacation", {}, token).status, 400);
        // 73 + 168 = 241 hours after the start, one hour past the end of the pause.
        s.wait(7 * 24);
        QCOMPARE(s.request("POST", "/api/vacation", {}, token).status, 200);
    }

    void abandoning_a_colony_refunds_its_buildings_at_home() {
        TestServer s;
        const QString token = s.sign_up("pilot");
        const QJsonArray planets = body(s.request("GET", "/api/overview", {}, token))["planets"].toArray();
        const int home = planets[0]["id"].toInt(), colony = planets[1]["id"].toInt();
        // The home planet cannot be abandoned. The refusal comes first, so the metal read next is
        // that of an account with both planets.
        QCOMPARE(s.request("POST", "/api/planet/abandon", {{"planet_id", home}}, token).status, 400);
        const double metal_before =
            body(s.request("GET", "/api/planet", {}, token))["resources"]["metal"].toDouble();
        const QJsonObject reply =
            body(s.request("POST", "/api/planet/abandon", {{"planet_id", colony}}, token));
        QCOMPARE(reply["rate"].toDouble(), 0.1);
        QCOMPARE(reply["home_planet"].toInt(), home);
        const double refunded = reply["refund"]["metal"].toDouble();
        QVERIFY(refunded > 0);
        const double metal_after =
            body(s.request("GET", "/api/planet", {}, token))["resources"]["metal"].toDouble();
        // The sum is exact only because the clock stands still between the two readings; a wait()
        // in between would add the home planet's own output.
        QCOMPARE(metal_after, metal_before + refunded);
        // Only the home planet is left.
        QCOMPARE(body(s.request("GET", "/api/overview", {}, token))["planets"].toArray().size(), 1);
    }

    // Tests both sides of the limit, 30 characters and 31, and a name made of spaces alone, which
    // has a valid length but is refused.
    void rename_takes_thirty_characters() {
        TestServer s;
        const QString token = s.sign_up("pilot");
        const int home = body(s.request("GET", "/api/planet", {}, token))["id"].toInt();
        QCOMPARE(
            s.request("POST", "/api/planet/rename", {{"planet_id", home}, {"name", QString(30, 'x')}}, token)
                .status,
            200);
        QCOMPARE(
            s.request("POST", "/api/planet/rename", {{"planet_id", home}, {"name", QString(31, 'x')}}, token)
                .status,
            400);
        QCOMPARE(
            s.request("POST", "/api/planet/rename", {{"planet_id", home}, {"name", "   "}}, token).status,
            400);
    }

    void codes_follow_rfc_6238() {
        // The test vectors' SHA-1 key, cut to six digits.
        const QString key = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
        // Codes change every 30 seconds, so second 59 is still in step 1 (59 / 30, rounded down).
        QCOMPARE(totp_code(key, 59), QString("287082"));
        // The leading zero belongs to the code. That is why codes are text: as a number this one
        // would have five digits.
        QCOMPARE(totp_code(key, 1111111109), QString("081804"));
        // This time does not fit into 32 bits (the largest unsigned value is 4294967295), so the
        // seconds must be carried as a 64-bit number.
        QCOMPARE(totp_code(key, 20000000000), QString("353130"));
    }

    void password_two_factor_and_deletion() {
        TestServer s;
        // The token from signing up stays valid through the password change and the two-factor
        // setup, and is used down to the deletion.
        const QString token = s.sign_up("pilot");
        QCOMPARE(s.request("POST", "/api/password",
                           {{"old_password", "falsch"}, {"new_password", "neues123"}}, token)
                     .status,
                 400);
        QCOMPARE(s.request("POST", "/api/password",
                           {{"old_password", "geheim123"}, {"new_password", "neues123"}}, token)
                     .status,
                 200);

        const QString secret = body(s.request("POST", "/api/2fa/setup", {}, token))["secret"].toString();
        QVERIFY(!secret.isEmpty());
        // Computes the code at the moment of the call, from the test clock in seconds rather than
        // milliseconds. The clock is not moved here, so each call gives the same six digits.
        const auto code = [&] { return totp_code(secret, s.now / 1000); };
        QCOMPARE(s.request("POST", "/api/2fa/enable", {{"code", code()}}, token).status, 200);

        // A wrong password stays a plain refusal; the right one asks for the code.
        const Reply wrong =
            s.request("POST", "/api/login", {{"username", "pilot"}, {"password", "geheim123"}});
        QCOMPARE(wrong.status, 401);
        // The old password serves as the wrong one, which also shows that the change took effect.
        // The reply gives no hint that a code would be needed.
        QVERIFY(!body(wrong).contains("totp_required"));
        const Reply asked =
            s.request("POST", "/api/login", {{"username", "pilot"}, {"password", "neues123"}});
        QCOMPARE(asked.status, 401);
        QVERIFY(body(asked)["totp_required"].toBool());
        QString wrong_code = code();
        // Shifts the last digit by 5 and wraps at 10, so 7 becomes 2 and 2 becomes 7. The result
        // is still a digit and differs from the right one whatever the code was.
        wrong_code[5] = QChar('0' + (wrong_code[5].digitValue() + 5) % 10);
        const Reply bad_code = s.request(
            "POST", "/api/login", {{"username", "pilot"}, {"password", "neues123"}, {"code", wrong_code}});
        QCOMPARE(bad_code.status, 401);
        // The status is 401 in all three refusals, so the text is what tells a wrong code from a
        // missing one.
        QCOMPARE(body(bad_code)["error"].toString(), QString("Zwei-Faktor-Code falsch"));
        const Reply in = s.request("POST", "/api/login",
                                   {{"username", "pilot"}, {"password", "neues123"}, {"code", code()}});
        QCOMPARE(in.status, 200);
        QVERIFY(!body(in)["token"].toString().isEmpty());

        // Deletion wants the current password; the one from signing up no longer counts.
        QCOMPARE(s.request("POST", "/api/account/delete", {{"password", "geheim123"}}, token).status, 400);
        QCOMPARE(s.request("POST", "/api/account/delete", {{"password", "neues123"}}, token).status, 200);
        // The session ends with the account, so its token is now refused like an unknown one.
        QCOMPARE(s.request("GET", "/api/me", {}, token).status, 401);
    }
};

ORBANEL_TEST_MAIN(TestAccountGrowth)
#include "test_account_growth.moc"

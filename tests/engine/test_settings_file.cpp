/*
 * Writes small config files through SettingsFile and reads them back, checking value types,
 * quoting, the two ways of saving and how unreadable input is treated. The round trips load into a
 * second object, so what is compared comes from disk and not from memory. The files live under
 * data_dir(), which init() removes before each test method, so no test sees the files of another.
 */
#include "settings_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QDir(SettingsFile::data_dir()).removeRecursively(); }

    void data_folder_is_named_for_the_program() {
        QVERIFY(SettingsFile::data_dir().endsWith("/data/orbanel"));
    }

    void values_keep_their_types_through_a_round_trip() {
        SettingsFile out("types.cfg");
        out.set_value("audio", "enabled", true);
        out.set_value("audio", "count", 12);
        out.set_value("audio", "volume", 0.7);
        // Must be written with a decimal mark; a bare 2 would be read back as an integer.
        out.set_value("audio", "whole_decimal", 2.0);
        out.set_value("audio", "name", QString("say \"hi\"\\ now\nline"));
        // Has to be quoted in the file, or it would load as the number 42.
        out.set_value("audio", "numeric_text", QString("42"));
        out.set_value("http://127.0.0.1:8080|Mia [x]", "seen", false);
        QVERIFY(out.save_whole());

        SettingsFile in("types.cfg");
        QVERIFY(in.load());
        QCOMPARE(in.value("audio", "enabled").typeId(), QMetaType::Bool);
        // Integers come back as 64-bit, although an int was stored.
        QCOMPARE(in.value("audio", "count"), QVariant(qlonglong(12)));
        QCOMPARE(in.value("audio", "volume").typeId(), QMetaType::Double);
        QCOMPARE(in.value("audio", "volume").toDouble(), 0.7);
        QCOMPARE(in.value("audio", "whole_decimal").typeId(), QMetaType::Double);
        QCOMPARE(in.value("audio", "name").toString(), QString("say \"hi\"\\ now\nline"));
        QCOMPARE(in.value("audio", "numeric_text").typeId(), QMetaType::QString);
        QCOMPARE(in.value("http://127.0.0.1:8080|Mia [x]", "seen"), QVariant(false));
        QCOMPARE(in.value("audio", "missing", 5), QVariant(5));
    }

    void text_form_quotes_what_needs_it() {
        QMap<QString, QMap<QString, QVariant>> data;
        data["server"]["host"] = QString("http://h:1");
        data["a|b"]["x"] = 1.5;
        data["a|b"]["n"] = 3;
        const QString text = SettingsFile::serialize(data);
        QVERIFY(text.contains("[server]\nhost=\"http://h:1\"\n"));
        QVERIFY(text.contains("[\"a|b\"]\n"));
        QVERIFY(text.contains("x=1.5\n"));
        QVERIFY(text.contains("n=3\n"));
    }

    void merge_keeps_keys_written_by_others_and_whole_does_not() {
        SettingsFile first("grafik.cfg");
        first.set_value("kolonie", "stufe", 2);
        QVERIFY(first.save_whole());

        SettingsFile pacer("grafik.cfg");
        pacer.load();
        // Both objects load before either saves, so colony never has takt in memory. Its
        // save_merged() must take the file as it is by then and lay its own change over it: takt
        // stays, stufe goes from 2 to 1.
        SettingsFile colony("grafik.cfg");
        colony.load();
        pacer.set_value("bild", "takt", QString("auto"));
        QVERIFY(pacer.save_merged());
        colony.set_value("kolonie", "stufe", 1);
        QVERIFY(colony.save_merged());

        SettingsFile check("grafik.cfg");
        check.load();
        QCOMPARE(check.value("bild", "takt").toString(), QString("auto"));
        QCOMPARE(check.value("kolonie", "stufe").toInt(), 1);

        SettingsFile whole("grafik.cfg");
        // Nothing was loaded here, so save_whole() writes just this key and the kolonie section is
        // lost.
        whole.set_value("bild", "takt", QString("voll"));
        QVERIFY(whole.save_whole());
        // Loading again into the same object replaces what it held; kolonie from the first load
        // must not linger.
        check.load();
        QVERIFY(!check.has_section("kolonie"));
    }

    void saving_leaves_no_temporary_file_and_missing_file_reads_empty() {
        SettingsFile missing("none.cfg");
        QVERIFY(!missing.load());
        QVERIFY(missing.sections().isEmpty());

        SettingsFile f("session.cfg");
        f.set_value("server", "host", QString("x"));
        QVERIFY(f.save_whole());
        QCOMPARE(QDir(SettingsFile::data_dir()).entryList(QDir::Files), QStringList{"session.cfg"});
    }

    void a_file_past_the_size_limit_counts_as_unreadable() {
        const auto make_file = [](qint64 size) {
            QDir().mkpath(SettingsFile::data_dir());
            QFile file(SettingsFile("session.cfg").path());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[session]\nusername=\"nova\"\n");
            QVERIFY(file.resize(size)); // sparse: the rest reads as zero bytes
        };
        // The limit is inclusive: exactly MAX_FILE_BYTES still loads, even with its tail of zero
        // bytes, and one byte more does not.
        const struct {
            qint64 size;
            bool read;
        } cases[] = {
            {SettingsFile::MAX_FILE_BYTES, true},
            {SettingsFile::MAX_FILE_BYTES + 1, false},
            {200 * 1024 * 1024, false},
        };
        for (const auto& c : cases) {
            make_file(c.size);
            SettingsFile f("session.cfg");
            QCOMPARE(f.load(), c.read);
            QCOMPARE(f.value("session", "username").toString(), c.read ? QString("nova") : QString());
            QCOMPARE(QFileInfo(f.path()).size(), c.size); // reading leaves it as it was
        }

        // Like any unreadable file, it is replaced by the next save, merged or whole.
        SettingsFile merged("session.cfg");
        QVERIFY(!merged.load());
        merged.set_value("server", "host", QString("x"));
        // With no readable file to merge into, only the server section is written; the old
        // username and the padding are gone.
        QVERIFY(merged.save_merged());
        QVERIFY(QFileInfo(merged.path()).size() < 100);
        SettingsFile check("session.cfg");
        QVERIFY(check.load());
        QCOMPARE(check.sections(), QStringList{"server"});
    }

    void garbage_lines_are_skipped() {
        // junk has no equals sign and =novalue has no key, so both are dropped. Spaces round a
        // bare value are trimmed, so k becomes the integer 7, and a quoted key may hold a space.
        const auto data = SettingsFile::parse("junk\n[s]\n=novalue\nk=  7 \n\"q k\"=\"v\"\n");
        QCOMPARE(data["s"]["k"], QVariant(qlonglong(7)));
        QCOMPARE(data["s"]["q k"], QVariant(QString("v")));
        QCOMPARE(data["s"].size(), 2);
    }
};

ORBANEL_TEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"

/*
 * Turns the story and claim records into clamped step values, German captions and a chronicle
 * grouped by chapter. `StoryStep::read` is the shared way to a step's fields, so the card, the
 * reward rows and the outro's head work with the same defaults. The other functions read the raw
 * JSON themselves, and nothing is kept between calls. A missing or wrongly typed field falls back
 * to a default instead of failing, so a partial record still yields a text.
 */
#include "story_rules.h"

#include "ui_format.h"

#include <QJsonArray>
#include <QMap>
#include <algorithm>

namespace story_rules {

// Qt's `toInt` also returns the default for a number with a fraction, so a chapter of 2.5 reads as
// `default_chapter`.
StoryStep StoryStep::read(const QJsonObject& o, int default_chapter) {
    StoryStep s;
    s.chapter = o.value("chapter").toInt(default_chapter);
    s.chapter_title = o.value("chapter_title").toString();
    s.step_in_chapter = o.value("step_in_chapter").toInt(1);
    s.chapter_length = o.value("chapter_length").toInt(5);
    s.title = o.value("title").toString();
    s.text = o.value("text").toString();
    s.goal = o.value("goal").toString();
    // The target is read before the progress because it is the upper bound of the next clamp; the
    // floor of 1 keeps that range valid and lets callers divide by it. Target 0 with progress 3
    // reads as 1 of 1, and 8 of 5 as 5 of 5.
    s.target = std::max(1.0, o.value("target").toDouble(1));
    s.progress = std::clamp(o.value("progress").toDouble(0), 0.0, s.target);
    s.claimable = o.value("claimable").toBool(false);
    s.reward = o.value("reward").toObject();
    s.bonus = o.value("bonus").toObject();
    s.reward_hours = o.value("reward_hours").toDouble(0);
    s.bonus_name = o.value("bonus_name").toString();
    s.skill_point = o.value("skill_point").toBool(false);
    s.outro = o.value("outro").toString();
    return s;
}

QString speaker(const QJsonObject& story) {
    return story.value("speaker").toString(DEFAULT_SPEAKER);
}

// A step that is missing or not an object ends the story even without the flag; an empty object
// still counts as a step here, unlike in `next_line`.
bool finished(const QJsonObject& story) {
    return story.value("finished").toBool(false) || !story.value("step").isObject();
}

int chapters(const QJsonObject& story) {
    return story.value("chapters").toInt(7);
}

QString card_caption(const StoryStep& s) {
    return QString::fromUtf8("Kapitel %1 · %2 · Schritt %3 von %4")
        .arg(s.chapter)
        .arg(s.chapter_title)
        .arg(s.step_in_chapter)
        .arg(s.chapter_length);
}

QString progress_text(const StoryStep& s) {
    return QString("%1/%2").arg(ui_format::fmt_number(s.progress), ui_format::fmt_number(s.target));
}

QString not_yet_text(const StoryStep& s) {
    return QString::fromUtf8("Noch nicht erfüllt: %1 von %2")
        .arg(ui_format::fmt_number(s.progress), ui_format::fmt_number(s.target));
}

QString finished_text(const QJsonObject& story) {
    return QString::fromUtf8("Alle %1 Kapitel sind erzählt. Die Chronik hält fest, wie es dazu kam.")
        .arg(chapters(story));
}

// 7 of 35 gives 0.2. A total of 0 is raised to 1 before the division, and a `done` above the total
// stops at a full bar.
double overall_fraction(const QJsonObject& story) {
    const int total = std::max(1, story.value("total").toInt(35));
    return std::clamp(double(story.value("done").toInt(0)) / total, 0.0, 1.0);
}

QString overall_text(const QJsonObject& story) {
    const int done = story.value("done").toInt(0);
    const int total = std::max(1, story.value("total").toInt(35));
    const int n = chapters(story);
    // With 12 steps done and the current one in chapter 3 this gives "12 von 35 · Kapitel 3 von
    // 7". A finished story has no current chapter, so the line below names the chapter count
    // twice.
    if (!finished(story)) {
        const int chapter = story.value("step").toObject().value("chapter").toInt(1);
        return QString::fromUtf8("%1 von %2 · Kapitel %3 von %4").arg(done).arg(total).arg(chapter).arg(n);
    }
    return QString::fromUtf8("%1 von %2 · %3 von %4 Kapiteln").arg(done).arg(total).arg(n).arg(n);
}

// One positive amount is enough. For ships only the presence of an entry counts, not its number.
bool has_payload(const QJsonObject& b) {
    for (const char* key : {"metal", "crystal", "deuterium", "percent", "hours"})
        if (b.value(key).toDouble(0) > 0) return true;
    return b.value("ships").isObject() && !b.value("ships").toObject().isEmpty();
}

QString quoted(const QString& text) {
    return QString::fromUtf8("„%1“").arg(text);
}

OutroHead outro_head(const QJsonObject& claim) {
    const StoryStep step = StoryStep::read(claim.value("step").toObject());
    const QJsonObject story = claim.value("story").toObject();
    // At a chapter end the chapter's title takes the large line and the step's title moves into
    // the second caption; otherwise the step's title is the large one.
    if (claim.value("chapter_done").toBool(false))
        return {"Kapitel abgeschlossen", step.chapter_title,
                QString::fromUtf8("Kapitel %1 von %2 · %3")
                    .arg(step.chapter)
                    .arg(chapters(story))
                    .arg(step.title)};
    return {QString::fromUtf8("Kapitel %1 · %2").arg(step.chapter).arg(step.chapter_title), step.title,
            QString::fromUtf8("✓ Schritt abgeschlossen")};
}

bool shows_point(const QJsonObject& claim) {
    return claim.value("chapter_done").toBool(false) && claim.value("skill_point").toBool(false);
}

// Equal kinds are both kept, so a claim can give two packs of the same item.
QStringList pack_kinds(const QJsonObject& claim) {
    QStringList kinds;
    for (const char* key : {"reward_kind", "bonus_kind"})
        if (const QString k = claim.value(key).toString(); !k.isEmpty()) kinds.append(k);
    return kinds;
}

QString chronicle_head(const QJsonObject& story) {
    const int entries = int(story.value("chronicle").toArray().size());
    return QString::fromUtf8("Orbanel · erzählt von %1 · %2 von %3 Schritten")
        .arg(speaker(story))
        .arg(story.value("done").toInt(entries))
        .arg(story.value("total").toInt(35));
}

QList<ChronicleChapter> chronicle_chapters(const QJsonObject& story) {
    // The map sorts by chapter number, which gives the output its ascending order and makes the
    // last key the latest chapter. A group exists only once an entry is appended, so `first()`
    // below never meets an empty list.
    QMap<int, QList<QJsonObject>> by_chapter;
    for (const QJsonValue& v : story.value("chronicle").toArray())
        if (v.isObject()) by_chapter[v.toObject().value("chapter").toInt(0)].append(v.toObject());
    const bool done = story.value("finished").toBool(false);
    const QJsonObject step = story.value("step").toObject();
    const int current = step.value("chapter").toInt(0);
    const int length = step.value("chapter_length").toInt(5);
    const int latest = by_chapter.isEmpty() ? 0 : by_chapter.lastKey();
    QList<ChronicleChapter> out;
    for (auto it = by_chapter.begin(); it != by_chapter.end(); ++it) {
        ChronicleChapter c;
        c.number = it.key();
        c.entries = it.value();
        // The stable sort leaves entries with an equal or missing `order` as they arrived.
        std::stable_sort(c.entries.begin(), c.entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("order").toInt(0) < b.value("order").toInt(0);
        });
        // With the current step in chapter 3 of length 5 and entries in chapters 1 to 3, the first
        // two are whole and the third, holding two entries, reads "2 von 5". Without a step
        // `current` is 0, and only the finished flag makes chapters whole.
        c.whole = done || (current > 0 && c.number < current);
        c.info = c.whole ? QString::fromUtf8("✓ abgeschlossen")
                         : QString("%1 von %2").arg(c.entries.size()).arg(length);
        c.title = QString::fromUtf8("Kapitel %1 · %2")
                      .arg(c.number)
                      .arg(c.entries.first().value("chapter_title").toString());
        c.open = c.number == latest;
        out.append(c);
    }
    return out;
}

QString next_line(const QJsonObject& story) {
    const QJsonObject step = story.value("step").toObject();
    if (story.value("finished").toBool(false) || step.isEmpty()) return {};
    return QString("Es geht weiter mit: %1").arg(step.value("title").toString());
}

} // namespace story_rules

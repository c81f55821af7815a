#pragma once
// The story view's rules, apart from its widgets: the story record, step and claim fields with
// their defaults, the texts of the card, the outro and the chronicle, and the chronicle's grouping
// into chapters. Plain functions; any thread.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace story_rules {

inline const QString DEFAULT_SPEAKER = "DARAV";

struct StoryStep {
    int chapter = 1;
    QString chapter_title;
    int step_in_chapter = 1;
    int chapter_length = 5;
    QString title;
    QString text;
    QString goal;
    double target = 1;   // never below 1
    double progress = 0; // between 0 and the target
    bool claimable = false;
    QJsonObject reward;
    QJsonObject bonus;
    double reward_hours = 0;
    QString bonus_name;
    bool skill_point = false;
    QString outro;
    static StoryStep read(const QJsonObject& o, int default_chapter = 1);
};

QString speaker(const QJsonObject& story);
// Every step is told, or there is no current step.
bool finished(const QJsonObject& story);
int chapters(const QJsonObject& story);

// "Kapitel %d · %s · Schritt %d von %d".
QString card_caption(const StoryStep& step);
// "%s/%s" of progress and target; "Noch nicht erfüllt: %s von %s".
QString progress_text(const StoryStep& step);
QString not_yet_text(const StoryStep& step);
QString finished_text(const QJsonObject& story);
// The overall line: bar fraction and caption.
double overall_fraction(const QJsonObject& story);
QString overall_text(const QJsonObject& story);

// A reward bundle holds something to show.
bool has_payload(const QJsonObject& bundle);
// „text“.
QString quoted(const QString& text);

// The outro's head lines, top first: caption, title, second caption.
struct OutroHead {
    QString caption, title, sub;
};
OutroHead outro_head(const QJsonObject& claim);
// The commander point panel shows: a chapter end with a point.
bool shows_point(const QJsonObject& claim);
// The item kinds of the packs, reward first; empty kinds left out.
QStringList pack_kinds(const QJsonObject& claim);

// The chronicle.
QString chronicle_head(const QJsonObject& story);
struct ChronicleChapter {
    int number = 0;
    QString title; // "Kapitel %d · %s"
    QString info;  // "✓ abgeschlossen" or "%d von %d"
    bool whole = false;
    bool open = false;          // only the latest chapter opens at first
    QList<QJsonObject> entries; // by "order"
};
QList<ChronicleChapter> chronicle_chapters(const QJsonObject& story);
// "Es geht weiter mit: %s", or empty for a finished story or one without a step.
QString next_line(const QJsonObject& story);

} // namespace story_rules

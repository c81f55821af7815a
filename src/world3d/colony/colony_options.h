#pragma once
// The colony world's command-line options. Malformed numbers read as far as they go (a
// non-number is 0); `--pan=` without two parts, `--sonne=` without exactly two and `--ort=`
// without exactly three are ignored.
#include <QString>
#include <QStringList>
#include <QVector2D>
#include <array>
#include <optional>

struct ColonyOptions {
    QString shot;
    int frames = 150;
    double yaw = -0.6;
    std::optional<double> pitch;
    double dist = 96.0;
    std::optional<QVector2D> pan;
    std::optional<QString> demo;
    QString welt;
    QString stern;
    std::optional<std::pair<double, double>> sonne; // height (5..89), turn
    std::optional<std::array<int, 3>> ort;
    std::optional<QString> klasse;
    QStringList bau;
    std::optional<double> bau_zeit;
    std::optional<double> bau_ende;
    bool bau_sofort = false;
    bool bau_neu = false;
    std::optional<double> bau_nah; // distance, 46 when given without a value
    bool bau_kran = false;
    bool bau_spur = false; // trace the construction drones' jumps
    std::optional<double> lod;
    std::optional<int> schatten;
    bool ohne_lampen = false;

    static ColonyOptions parse(const QStringList& args);
};

// The leading number of `text` (as far as it reads as one), 0 for none.
double leading_number(const QString& text);
// The same cut toward zero to a whole number and held within an int's range.
int leading_int(const QString& text);

// orbanel-bench-battle-plan: how long building the battle plan of the big sample report takes,
// beside a yardstick from the same run (writing and reading that report's body as JSON text).
//   --runs=N   timed builds after a warm-up (default 300)
// Prints one line: median_ms=... min_ms=... max_ms=... anchor_ms=...
#include "battle_demo.h"
#include "battle_plan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 300;
    for (const QString& a : app.arguments().mid(1))
        if (a.startsWith("--runs=")) runs = std::max(1, a.mid(7).toInt());
    const QJsonObject body = Battle::Demo::body("gross");
    std::size_t sink = 0;
    for (int i = 0; i < 10; ++i)
        sink += Battle::Plan::build(body).shots.size();

    std::vector<double> build_ms, anchor_ms;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        const Battle::BattlePlan plan = Battle::Plan::build(body);
        build_ms.push_back(clock.nsecsElapsed() / 1e6);
        sink += plan.shots.size();
        clock.start();
        const QJsonObject copy = QJsonDocument::fromJson(QJsonDocument(body).toJson()).object();
        anchor_ms.push_back(clock.nsecsElapsed() / 1e6);
        sink += copy.size();
    }
    std::printf("median_ms=%.4f min_ms=%.4f max_ms=%.4f anchor_ms=%.4f (%zu)\n", median_of(build_ms),
                *std::min_element(build_ms.begin(), build_ms.end()),
                *std::max_element(build_ms.begin(), build_ms.end()), median_of(anchor_ms), sink);
    return 0;
}

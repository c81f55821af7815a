/*
 * Steps a state of four 64-bit words and shapes its output into bounded integers and normal reals.
 * Results depend on the order and number of draws, so a method that took one more would shift the
 * values drawn after it.
 */
#include "seeded_random.h"

#include <algorithm>
#include <cmath>

namespace {
// k must lie in 1..63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

void SeededRandom::reseed(std::uint64_t seed) {
    std::uint64_t state = seed;
    for (std::uint64_t& s : _s)
        s = splitmix64(state);
}

std::uint64_t SeededRandom::next() {
    const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    return result;
}

std::int64_t SeededRandom::whole(std::int64_t lo, std::int64_t hi) {
    // Returns without a draw, so the sequence does not advance.
    if (hi <= lo) return lo;
    const double span = double(hi - lo) + 1.0;
    // For 1..6 the span is 6, and a draw of 0.99 gives 1 + 5 = 6. Very wide spans are rounded as
    // doubles; the min keeps the result from passing hi.
    return lo + std::min(std::int64_t(u() * span), hi - lo);
}

double SeededRandom::normal(double mean, double deviation) {
    // 1 − u() lies in (0, 1], so the logarithm stays finite.
    const double r = std::sqrt(-2.0 * std::log(1.0 - u()));
    const double a = 2.0 * M_PI * u();
    return mean + deviation * r * std::cos(a);
}

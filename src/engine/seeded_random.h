#pragma once
// A small seeded pseudo-random generator that yields the same sequence on every platform and
// standard library: xoshiro256** seeded through SplitMix64, with the reals and integers built from
// its bits by fixed arithmetic (no std:: distributions, whose results differ between libraries).
//
// A value type; each user owns its own generator. Not shared between threads.
#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed);

    // The next 64 random bits.
    std::uint64_t next();
    // A uniform real in [0, 1), from the top 53 bits.
    double u() { return double(next() >> 11) * 0x1.0p-53; }
    // a + u() × (b − a), one draw.
    double u(double a, double b) { return a + u() * (b - a); }
    // A uniform unsigned 32-bit integer, from the top 32 bits.
    std::uint32_t u32() { return std::uint32_t(next() >> 32); }
    // A whole number in lo..hi, both included (lo when hi < lo), from one u() draw.
    std::int64_t whole(std::int64_t lo, std::int64_t hi);
    // A normally distributed real of mean `mean` and deviation `deviation`: Box–Muller over two
    // u() draws, the cosine branch only, so every call takes exactly two draws.
    double normal(double mean = 0.0, double deviation = 1.0);

private:
    std::uint64_t _s[4];
};

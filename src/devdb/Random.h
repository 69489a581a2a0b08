// SPDX-License-Identifier: Proprietary
// A small deterministic random generator (xoshiro256**, seeded through splitmix64). The
// standard distributions are implementation-defined, so every draw the data generator makes is
// computed here with integer arithmetic: the same seed gives the same database everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace simce::devdb {

class Random {
  public:
    explicit Random(std::uint64_t seed) {
        std::uint64_t x = seed;
        for (auto& word : state_) {
            x += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // Uniform integer in [lo, hi], without modulo bias.
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        if (hi < lo) throw std::invalid_argument("Random::between: empty range");
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        if (span == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit range
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t r = next();
        while (r >= limit)
            r = next();
        return lo + static_cast<std::int64_t>(r % span);
    }

    int between(int lo, int hi) {
        return static_cast<int>(between(static_cast<std::int64_t>(lo), static_cast<std::int64_t>(hi)));
    }

    // True with probability percent/100.
    bool percent(int percent) { return between(0, 99) < percent; }

    template <class T>
    const T& pick(const std::vector<T>& items) {
        if (items.empty()) throw std::invalid_argument("Random::pick: empty list");
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(between(0, static_cast<int>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }

    // A string of `count` decimal digits.
    std::string digits(int count) {
        std::string out;
        out.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<char>('0' + between(0, 9)));
        return out;
    }

  private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

}  // namespace simce::devdb

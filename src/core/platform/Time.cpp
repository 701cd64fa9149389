// Packed DOS time stamps of local time, as the copy decision compares them.
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/FileSystem.h"

namespace twinfold::platform {

namespace {

// The calendar date of `days` since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, int& year, unsigned& month, unsigned& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<int>(yearOfEra + era * 400) + (month <= 2);
}

std::optional<long> OffsetOf(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return std::nullopt;
    return local.tm_gmtoff;
}

// The zone's offset from UTC at `time`. localtime_r takes a lock of the C
// library's on every call, so workers deciding thousands of files a second
// would wait on each other; each thread keeps the offsets of the quarter
// hours it met, where the offset is the same at both ends of the quarter.
std::optional<long> ZoneOffset(std::time_t time) {
    constexpr std::int64_t kQuarter = 900;
    struct Known {
        std::int64_t quarter = INT64_MIN;
        long offset = 0;
    };
    thread_local std::array<Known, 64> known;
    // A new zone (TZ set anew) makes every offset known so far stale.
    thread_local const char* zone = nullptr;
    if (const char* now = std::getenv("TZ"); now != zone) {
        known.fill({});
        zone = now;
    }
    const std::int64_t quarter = (time >= 0 ? time : time - kQuarter + 1) / kQuarter;
    Known& slot = known[static_cast<std::size_t>(quarter) % known.size()];
    if (slot.quarter == quarter) return slot.offset;
    const auto start = OffsetOf(static_cast<std::time_t>(quarter * kQuarter));
    const auto end = OffsetOf(static_cast<std::time_t>(quarter * kQuarter + kQuarter - 1));
    if (!start || !end || *start != *end) return OffsetOf(time);
    slot = {quarter, *start};
    return *start;
}

}  // namespace

std::optional<std::uint32_t> PackLocalTime(std::int64_t seconds) {
    const auto offset = ZoneOffset(static_cast<std::time_t>(seconds));
    if (!offset) return std::nullopt;
    const std::int64_t local = seconds + *offset;
    const std::int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    const std::int64_t inDay = local - days * 86400;
    int year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    if (year < 1980 || year > 2107) return std::nullopt;
    std::uint32_t packed = static_cast<std::uint32_t>(year - 1980) << 25;
    packed |= month << 21;
    packed |= day << 16;
    packed |= static_cast<std::uint32_t>(inDay / 3600) << 11;
    packed |= static_cast<std::uint32_t>(inDay / 60 % 60) << 5;
    packed |= static_cast<std::uint32_t>(inDay % 60) / 2;
    return packed;
}

// mktime would look at the time-zone file again on every call when TZ is
// unset; the offset that localtime_r gives (rules loaded once) does as well.
std::int64_t UnpackLocalTime(std::uint32_t packed) {
    std::tm local{};
    local.tm_year = static_cast<int>(packed >> 25) + 80;
    local.tm_mon = static_cast<int>((packed >> 21) & 0x0F) - 1;
    local.tm_mday = static_cast<int>((packed >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((packed >> 11) & 0x1F);
    local.tm_min = static_cast<int>((packed >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(packed & 0x1F) * 2;
    const std::time_t asUtc = timegm(&local);
    // The offset at the guess, then at the first answer, settles the hours
    // around a change of daylight saving time.
    std::time_t answer = asUtc;
    for (int pass = 0; pass < 2; ++pass) {
        std::tm probe{};
        if (localtime_r(&answer, &probe) == nullptr) return asUtc;
        answer = asUtc - probe.tm_gmtoff;
    }
    return static_cast<std::int64_t>(answer);
}

}  // namespace twinfold::platform

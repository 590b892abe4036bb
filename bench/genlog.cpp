// Writes a realistic ADIF log of N QSOs with about twenty fields each, the same bytes for
// the same N and seed.
//   tallyscope-genlog N [seed] > log.adi
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// splitmix64: small, fast and the same everywhere.
struct Random {
    std::uint64_t state;
    // The state moves on by a fixed step and the mixing works on a copy, so the n-th number
    // depends on the seed and n alone. One draw added or removed in main shifts every draw after
    // it and changes the rest of the log.
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

struct Band {
    const char* name;
    double low, high;
};
const Band kBands[] = {{"160M", 1.81, 1.99},   {"80M", 3.5, 3.8},    {"40M", 7.0, 7.2},
                       {"30M", 10.1, 10.15},   {"20M", 14.0, 14.35}, {"17M", 18.068, 18.168},
                       {"15M", 21.0, 21.45},   {"12M", 24.89, 24.99}, {"10M", 28.0, 29.7},
                       {"6M", 50.0, 54.0},     {"2M", 144.0, 146.0}};
// FT8 stands three times among the eight entries, so about three QSOs in eight use it. main draws
// the index with a literal 8, which has to follow the length of this list.
const char* kModes[] = {"CW", "SSB", "FT8", "FT8", "FT8", "RTTY", "FM", "PSK"};
// One station's country: prefix, town, country name and DXCC entity agree.
const char* kPrefixes[] = {"DL", "W", "EA", "JA", "F", "I", "VK", "OH", "SP", "OK"};
const char* kNames[] = {"Anna", "Bernd", "Carlos", "Dave", "Elena", "Frank", "Gus", "Hiro", "Ines", "Jan"};
// Indexed by the same draw as the prefixes, countries and DXCC numbers: an entry added or moved
// here has to be added or moved in all four, and the bound of 10 in main kept in step.
const char* kPlaces[] = {"Berlin", "Boston", "Madrid", "Osaka", "Lyon", "Turin", "Perth", "Espoo", "Krakow", "Brno"};
const char* kCountries[] = {"Germany", "United States", "Spain", "Japan", "France", "Italy", "Australia", "Finland", "Poland", "Czech Republic"};
const int kDxcc[] = {230, 291, 281, 339, 227, 248, 150, 224, 269, 503};

// The length counts the bytes of the value alone, not the space after it: CALL with DL1A becomes
// "<CALL:4>DL1A ".
void Field(std::string& out, const char* name, const std::string& value) {
    out += '<';
    out += name;
    out += ':';
    out += std::to_string(value.size());
    out += '>';
    out += value;
    out += ' ';
}

// Pads with zeros on the left, so 7 at width 2 gives "07". A longer number stays uncut: the test
// keeps the difference from going below zero, which would turn into a huge size_t.
std::string Digits(int value, int width) {
    std::string s = std::to_string(value);
    return std::string(static_cast<std::size_t>(width > static_cast<int>(s.size()) ? width - static_cast<int>(s.size()) : 0), '0') + s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tallyscope-genlog N [seed]\n", stderr);
        return 2;
    }
    const long long count = std::atoll(argv[1]);
    Random random{argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240630ull};
    std::string out = "Generated log for benchmarks\n<ADIF_VER:5>3.1.4 <PROGRAMID:7>GENLOG <EOH>\n";
    char text[64];
    for (long long i = 0; i < count; ++i) {
        const Band& band = kBands[random.Below(11)];
        const int who = random.Below(10);
        const char* mode = kModes[random.Below(8)];
        // Days stop at 28, so each date exists in whichever month is drawn.
        const int day = 1 + random.Below(28), month = 1 + random.Below(12), year = 2015 + random.Below(10);
        const int hour = random.Below(24), minute = random.Below(60), second = random.Below(60);
        // The second letter is needed because FM and FT8 both start with F.
        const bool phone = mode[0] == 'S' || (mode[0] == 'F' && mode[1] == 'M');
        std::string call = kPrefixes[who];
        call += static_cast<char>('0' + random.Below(10));
        // The length is drawn once, as the loop starts, giving one to three letters after the
        // digit.
        for (int k = 0, n = 1 + random.Below(3); k < n; ++k) call += static_cast<char>('A' + random.Below(26));

        Field(out, "CALL", call);
        Field(out, "QSO_DATE", Digits(year, 4) + Digits(month, 2) + Digits(day, 2));
        Field(out, "TIME_ON", Digits(hour, 2) + Digits(minute, 2) + Digits(second, 2));
        // Two minutes after the start, wrapped at midnight: 23:59 is minute 1439, and 1441 % 1440
        // leaves 1, written as 0001 plus the seconds.
        const int end = (hour * 60 + minute + 2) % (24 * 60);
        Field(out, "TIME_OFF", Digits(end / 60, 2) + Digits(end % 60, 2) + Digits(second, 2));
        Field(out, "BAND", band.name);
        // The fraction runs from 0 to 0.9999, so the upper edge is not reached: a draw of 5000 on
        // 20M gives 14.0 + 0.35 / 2, written as 14.175000.
        std::snprintf(text, sizeof text, "%.6f", band.low + (band.high - band.low) * random.Below(10000) / 10000.0);
        Field(out, "FREQ", text);
        Field(out, "MODE", mode);
        // FT8 gets a signed two-digit report and takes an extra draw for it; phone gets two
        // digits, the other modes three.
        Field(out, "RST_SENT", mode[0] == 'F' && mode[1] == 'T' ? "-" + Digits(random.Below(24), 2) : phone ? "59" : "599");
        Field(out, "RST_RCVD", mode[0] == 'F' && mode[1] == 'T' ? "-" + Digits(random.Below(24), 2) : phone ? "57" : "579");
        Field(out, "NAME", kNames[random.Below(10)]);
        Field(out, "QTH", kPlaces[who]);
        std::snprintf(text, sizeof text, "%c%c%d%d%c%c", 'A' + random.Below(18), 'A' + random.Below(18), random.Below(10),
                      random.Below(10), 'a' + random.Below(24), 'a' + random.Below(24));
        Field(out, "GRIDSQUARE", text);
        Field(out, "COUNTRY", kCountries[who]);
        Field(out, "DXCC", std::to_string(kDxcc[who]));
        Field(out, "CQZ", std::to_string(1 + random.Below(40)));
        Field(out, "ITUZ", std::to_string(1 + random.Below(75)));
        Field(out, "STATION_CALLSIGN", "DL0TS");
        Field(out, "MY_GRIDSQUARE", "JO62qm");
        Field(out, "TX_PWR", std::to_string(5 * (1 + random.Below(20))));
        Field(out, "QSL_SENT", random.Below(2) ? "Y" : "N");
        out += "<EOR>\n";
        // Tested after a whole record, so the buffer holds little more than 1 MiB however large N
        // is.
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // Writes what is left below the limit, or the header alone when N is 0.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

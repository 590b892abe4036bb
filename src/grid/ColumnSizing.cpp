#include "grid/ColumnSizing.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "grid/CellText.h"
#include "grid/GridFonts.h"

namespace {

// Upper bounds of the width of a text in one font, found without shaping the text.
class WidthBound {
public:
    explicit WidthBound(const QFont& font) {
        const QFontMetricsF metrics(font);
        double widest = 0;
        for (int ch = kFirst; ch <= kLast; ++ch) {
            m_advance[ch - kFirst] = metrics.horizontalAdvance(QChar(ch));
            widest = std::max(widest, m_advance[ch - kFirst]);
        }
        // No byte of any text draws wider than this: a byte is at most one character, and
        // even characters taken from other fonts stay within twice the line height.
        m_perByte = std::max({widest, metrics.maxWidth(), 2 * metrics.height()});
    }

    double ByLength(std::size_t bytes) const { return static_cast<double>(bytes) * m_perByte; }

    // The sum of the characters' advances of a printable ASCII text; -1 for any other text.
    double ByAdvances(std::string_view text) const {
        double sum = 0;
        for (char ch : text) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte < kFirst || byte > kLast) return -1;
            sum += m_advance[byte - kFirst];
        }
        return sum;
    }

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kLast = 0x7E;
    std::array<double, kLast - kFirst + 1> m_advance{};
    double m_perByte = 0;
};

// Rounding of the shaped width may add up to half a pixel to a bound.
constexpr double kRoundingSlack = 1.0;

}  // namespace

std::vector<int> MeasureColumnWidths(const CellTable& table, int first, int last,
                                     int autoSizeStyle, const GridFonts& fonts) {
    first = std::max(first, 0);
    last = std::min(last, table.GetColumnCount() - 1);
    if (first > last) return {};
    std::vector<int> widths(static_cast<std::size_t>(last - first + 1), -1);

    const int rows = table.GetRowCount();
    const int fixedRows = std::min(table.GetFixedRowCount(), rows);
    struct Segment {
        int begin, end;
    };
    std::vector<Segment> segments;
    if (autoSizeStyle & GVS_HEADER) segments.push_back({0, fixedRows});
    if (autoSizeStyle & GVS_DATA) segments.push_back({fixedRows, rows});

    std::unique_ptr<WidthBound> bounds[kDefaultCellKinds];
    for (int c = first; c <= last; ++c) {
        const std::uint32_t format = table.GetColumnFormat(c);
        int widest = -1;
        for (const Segment& segment : segments) {
            if (segment.begin >= segment.end) continue;
            const DefaultCellKind kind = DefaultCellKindFor(table, segment.begin, c);
            const QFontMetrics& metrics = fonts.Metrics(kind);
            auto& bound = bounds[static_cast<int>(kind)];
            if (!bound) bound = std::make_unique<WidthBound>(fonts.Font(kind));
            std::unordered_map<std::string_view, int> measured;
            for (int r = segment.begin; r < segment.end; ++r) {
                const std::string_view text = table.GetItemTextView(r, c);
                if (widest >= 0) {
                    if (bound->ByLength(text.size()) + kRoundingSlack <= widest) continue;
                    const double advances = bound->ByAdvances(text);
                    if (advances >= 0 && advances + kRoundingSlack <= widest) continue;
                }
                auto [it, added] = measured.try_emplace(text, 0);
                if (added) it->second = CellTextExtent(metrics, text, format);
                widest = std::max(widest, it->second);
            }
        }
        if (widest >= 0) widths[static_cast<std::size_t>(c - first)] = widest + 2 * kCellTextMarginX;
    }
    return widths;
}

void FitColumnWidths(std::vector<int>& widths, int first, int clientWidth) {
    long long total = 0;
    int visible = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        total += widths[c];
        if (static_cast<int>(c) >= first && widths[c] > 0) ++visible;
    }
    const long long difference = clientWidth - total;
    if (visible == 0 || difference == 0) return;
    const long long each = difference / visible;  // rounds toward zero
    long long remainder = difference - each * visible;
    const int step = remainder > 0 ? 1 : -1;
    for (std::size_t c = static_cast<std::size_t>(std::max(first, 0)); c < widths.size(); ++c) {
        if (widths[c] <= 0) continue;
        long long width = widths[c] + each;
        if (remainder != 0) {
            width += step;
            remainder -= step;
        }
        widths[c] = static_cast<int>(std::max<long long>(width, 1));
    }
}

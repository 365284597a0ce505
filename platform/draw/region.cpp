/*
 * Turns shapes into rows of sorted pixel spans, combines such rows with set operations and copies
 * bitmap pixels through them. A builder reduces each shape to clipped, non-empty rectangles;
 * build() then sorts those into rows and merges each row into spans that neither overlap nor
 * touch. Set operations walk the span edges of two regions row by row and keep the same form.
 * Because trim() also drops empty rows at the top and bottom, equal pixel sets have equal members,
 * which the defaulted comparison relies on.
 */
#include "platform/draw/region.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace draw {

namespace {

RegionRect intersect(const RegionRect& a, const RegionRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// floor(n / d) for d > 0.
int64_t floorDiv(int64_t n, int64_t d) {
    // C++ division truncates towards zero, so a negative quotient with a remainder is one too
    // high: -7 / 2 gives -3 and is corrected to -4.
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// ceil(n / d) for d > 0.
int64_t ceilDiv(int64_t n, int64_t d) {
    return -floorDiv(-n, d);
}

int clampToInt(double v) {
    // Written as a negated test so that NaN, which fails every comparison, also ends here and
    // never reaches the cast, where it would be undefined behaviour.
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return static_cast<int>(v);
}

// Merges the sorted-or-not intervals of one row into disjoint, non-touching spans.
void mergeRow(RegionSpan* first, RegionSpan* last, std::vector<RegionSpan>& out) {
    if (first == last)
        return;
    // Shapes often deliver their spans in order already, so a linear check comes first and the
    // sort, which reorders the caller's array in place, runs only when needed.
    bool sorted = true;
    for (RegionSpan* p = first + 1; p < last; ++p) {
        if (p->left < p[-1].left) {
            sorted = false;
            break;
        }
    }
    if (!sorted)
        std::sort(first, last,
                  [](const RegionSpan& a, const RegionSpan& b) { return a.left < b.left; });
    RegionSpan cur = *first;
    for (RegionSpan* p = first + 1; p < last; ++p) {
        // Using <= joins spans that merely touch: [0,5) and [5,8) become [0,8). With < the same
        // pixels could be stored in two ways and region equality would break.
        if (p->left <= cur.right) {
            cur.right = std::max(cur.right, p->right);
        } else {
            out.push_back(cur);
            cur = *p;
        }
    }
    out.push_back(cur);
}

// Combines two rows of disjoint sorted spans by walking their edges in x order.
void combineRow(std::span<const RegionSpan> a, std::span<const RegionSpan> b, RegionOp op,
                std::vector<RegionSpan>& out) {
    if (op == RegionOp::Or || op == RegionOp::Xor) {
        if (a.empty()) {
            out.insert(out.end(), b.begin(), b.end());
            return;
        }
        if (b.empty()) {
            out.insert(out.end(), a.begin(), a.end());
            return;
        }
    } else if (op == RegionOp::Diff && b.empty()) {
        out.insert(out.end(), a.begin(), a.end());
        return;
    }
    if (a.empty() && op != RegionOp::Or && op != RegionOp::Xor)
        return;
    if (b.empty() && op == RegionOp::And)
        return;

    // Each span contributes two edges, numbered so that even k is the left edge and odd k the
    // right edge of span k / 2. Passing an edge therefore toggles whether the walk is inside that
    // operand.
    const size_t na = a.size() * 2, nb = b.size() * 2;
    size_t i = 0, j = 0;
    bool inA = false, inB = false, in = false;
    int start = 0;
    auto edgeA = [&](size_t k) { return (k & 1) ? a[k >> 1].right : a[k >> 1].left; };
    auto edgeB = [&](size_t k) { return (k & 1) ? b[k >> 1].right : b[k >> 1].left; };
    while (i < na || j < nb) {
        // INT_MAX stands for an exhausted row, so the other row's edges are taken until both run
        // out.
        const int xa = i < na ? edgeA(i) : INT_MAX;
        const int xb = j < nb ? edgeB(j) : INT_MAX;
        const int x = std::min(xa, xb);
        // Edges of both rows at the same x are consumed before the operation is evaluated. For Or
        // on [0,5) and [5,9), a leaves and b enters at 5, the result stays inside, and one span
        // [0,9) comes out instead of two touching ones.
        if (xa == x) {
            inA = !inA;
            ++i;
        }
        if (xb == x) {
            inB = !inB;
            ++j;
        }
        bool now = false;
        switch (op) {
        case RegionOp::Or:
            now = inA || inB;
            break;
        case RegionOp::And:
            now = inA && inB;
            break;
        case RegionOp::Xor:
            now = inA != inB;
            break;
        case RegionOp::Diff:
            now = inA && !inB;
            break;
        }
        if (now != in) {
            if (now)
                start = x;
            else
                out.push_back({start, x});
            in = now;
        }
    }
}

// Scratch storage of the builder, kept per thread so that an effect call per frame does not
// allocate and fault in megabytes of fresh memory every time.
struct BuildScratch {
    // Serves two purposes in build(): first the per-row differences, then the write positions into
    // items.
    std::vector<int> counts;
    std::vector<RegionSpan> items;
};
// Its contents mean nothing between calls; build() resets counts and overwrites the part of items
// it reads.
thread_local BuildScratch t_scratch;

} // namespace

// ---- Region ----

void Region::trim() {
    const int rows = rowCount();
    int first = 0;
    while (first < rows && m_rowStart[first] == m_rowStart[first + 1])
        ++first;
    // No row holds a span, so the members go back to those of a default Region and compare equal
    // to it.
    if (first == rows) {
        m_top = 0;
        m_rowStart.clear();
        m_spans.clear();
        return;
    }
    int last = rows;
    // Needs no lower bound, because row first is known to hold a span and stops the loop.
    while (m_rowStart[last - 1] == m_rowStart[last])
        --last;
    if (first > 0 || last < rows) {
        std::vector<int> starts(m_rowStart.begin() + first, m_rowStart.begin() + last + 1);
        const int base = starts.front();
        if (base != 0) {
            for (int& s : starts)
                s -= base;
            m_spans.erase(m_spans.begin(), m_spans.begin() + base);
        }
        m_spans.resize(size_t(starts.back()));
        m_rowStart = std::move(starts);
        // The first kept row must keep its y. With m_top 10 and offsets {0,0,0,1,2,2}, first is 2
        // and last is 4, the offsets become {0,1,2} and m_top becomes 12.
        m_top += first;
    }
}

RegionRect Region::bounds() const {
    if (isEmpty())
        return {};
    RegionRect r{INT_MAX, m_top, INT_MIN, m_top + rowCount()};
    for (int y = 0; y < rowCount(); ++y) {
        // A gap row inside the region has no first or last span; indexing by its offsets would
        // read spans of other rows.
        if (m_rowStart[y] == m_rowStart[y + 1])
            continue;
        // Spans are sorted within a row, so the first left and the last right edge are its
        // extremes.
        r.left = std::min(r.left, m_spans[size_t(m_rowStart[y])].left);
        r.right = std::max(r.right, m_spans[size_t(m_rowStart[y + 1] - 1)].right);
    }
    return r;
}

int64_t Region::area() const {
    int64_t sum = 0;
    for (const RegionSpan& s : m_spans)
        sum += s.right - s.left;
    return sum;
}

std::span<const RegionSpan> Region::rowSpans(int y) const {
    const int r = y - m_top;
    if (r < 0 || r >= rowCount())
        return {};
    // The result views m_spans directly, so it is valid only while this region exists unchanged.
    return {m_spans.data() + m_rowStart[r], size_t(m_rowStart[r + 1] - m_rowStart[r])};
}

bool Region::contains(int x, int y) const {
    for (const RegionSpan& s : rowSpans(y)) {
        // Spans run left to right, so once x lies before one, no later span can hold it.
        if (x < s.left)
            return false;
        if (x < s.right)
            return true;
    }
    return false;
}

Region Region::combine(const Region& a, const Region& b, RegionOp op) {
    // An empty operand decides the result without a walk: with b empty, And gives nothing and the
    // other operations give a; with a empty, Or and Xor give b and the rest nothing.
    if (b.isEmpty())
        return op == RegionOp::And ? Region() : a;
    if (a.isEmpty())
        return (op == RegionOp::Or || op == RegionOp::Xor) ? b : Region();
    Region out;
    int top = std::min(a.m_top, b.m_top);
    int bottom = std::max(a.m_top + a.rowCount(), b.m_top + b.rowCount());
    // And can only yield rows that both regions have, and Diff only rows of a, so the default
    // range over both is narrowed.
    if (op == RegionOp::And) {
        top = std::max(a.m_top, b.m_top);
        bottom = std::min(a.m_top + a.rowCount(), b.m_top + b.rowCount());
    } else if (op == RegionOp::Diff) {
        top = a.m_top;
        bottom = a.m_top + a.rowCount();
    }
    if (bottom <= top)
        return out;
    out.m_top = top;
    out.m_rowStart.reserve(size_t(bottom - top + 1));
    // Each output span uses up at least two of the input edges, so the sum of both span counts is
    // enough and the vector does not reallocate.
    out.m_spans.reserve(a.m_spans.size() + b.m_spans.size());
    out.m_rowStart.push_back(0);
    for (int y = top; y < bottom; ++y) {
        combineRow(a.rowSpans(y), b.rowSpans(y), op, out.m_spans);
        out.m_rowStart.push_back(int(out.m_spans.size()));
    }
    // And, Xor and Diff can leave the outer rows empty even where both inputs had spans.
    out.trim();
    return out;
}

Region Region::rect(const RegionRect& r, const RegionRect& clip) {
    RegionBuilder b(clip);
    b.addRect(r);
    return b.build();
}

Region Region::ellipse(const RegionRect& box, const RegionRect& clip) {
    RegionBuilder b(clip);
    b.addEllipse(box);
    return b.build();
}

Region Region::roundRect(const RegionRect& box, int cornerWidth, int cornerHeight,
                         const RegionRect& clip) {
    RegionBuilder b(clip);
    b.addRoundRect(box, cornerWidth, cornerHeight);
    return b.build();
}

Region Region::polygon(std::span<const QPoint> points, const RegionRect& clip) {
    RegionBuilder b(clip);
    b.addPolygon(points);
    return b.build();
}

// ---- RegionBuilder ----

RegionBuilder::RegionBuilder(const RegionRect& clip) : m_clip(clip) {}

void RegionBuilder::addRect(int left, int top, int right, int bottom) {
    const RegionRect r = intersect({left, top, right, bottom}, m_clip);
    // Tested after clipping, since a rectangle beyond the clip comes out inverted: columns
    // 120..150 against a clip ending at 100 give left 120, right 100. build() relies on m_rects
    // holding no such entry.
    if (!r.isEmpty())
        m_rects.push_back(r);
}

void RegionBuilder::addRegion(const Region& region) {
    for (int i = 0; i < region.rowCount(); ++i) {
        const int y = region.firstRow() + i;
        for (const RegionSpan& s : region.rowSpans(y))
            addSpan(y, s.left, s.right);
    }
}

void RegionBuilder::addPolygon(std::span<const QPoint> points) {
    const size_t n = points.size();
    if (n < 3)
        return;
    int minY = INT_MAX, maxY = INT_MIN;
    for (const QPoint& p : points) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Rows whose centre line y + 0.5 lies within [minY, maxY).
    const int firstRow = std::max(minY, m_clip.top);
    // Row maxY is left out because its centre line, maxY + 0.5, is already below the lowest point.
    const int endRow = std::min(maxY, m_clip.bottom);
    if (firstRow >= endRow)
        return;

    struct Edge {
        int64_t x0, y0, dx, dy; // from the upper end, dy > 0
        int dir;
    };
    std::vector<Edge> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[(i + 1) % n];
        // A horizontal edge lies on a whole y and never meets a centre line at y + 0.5; dropping
        // it also keeps dy above zero for the division.
        if (p.y() == q.y())
            continue;
        // Edges are stored from their upper end, with dir keeping the original direction. The same
        // edge walked either way thus gives the same crossing, so polygons on either side of a
        // shared edge neither overlap nor leave a gap there.
        if (p.y() < q.y())
            edges.push_back({p.x(), p.y(), int64_t(q.x()) - p.x(), int64_t(q.y()) - p.y(), 1});
        else
            edges.push_back({q.x(), q.y(), int64_t(p.x()) - q.x(), int64_t(p.y()) - q.y(), -1});
    }
    struct Crossing {
        int64_t px;
        int dir;
    };
    std::vector<Crossing> crossings;
    crossings.reserve(edges.size());
    for (int y = firstRow; y < endRow; ++y) {
        crossings.clear();
        for (const Edge& e : edges) {
            // The centre line crosses the edge when y0 <= y + 0.5 < y0 + dy.
            if (y < e.y0 || y >= e.y0 + e.dy)
                continue;
            // Crossing at x = x0 + (2(y - y0) + 1) dx / (2 dy) = N / D; the first pixel whose
            // centre is at or right of it is ceil(x - 1/2) = ceil((2N - D) / 2D).
            const int64_t d = 2 * e.dy;
            // For an edge from (0,0) to (3,2), row 0 has d = 4 and num = 3, so x = 0.75 and the
            // first pixel is ceil(2 / 8) = 1. Row 1 has num = 9, x = 2.25, and gives ceil(14 / 8)
            // = 2.
            const int64_t num = 2 * e.x0 * e.dy + (2 * (y - e.y0) + 1) * e.dx;
            crossings.push_back({ceilDiv(2 * num - d, 2 * d), e.dir});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.px < b.px; });
        int winding = 0;
        int64_t start = 0;
        for (const Crossing& c : crossings) {
            const int before = winding;
            winding += c.dir;
            // A span opens when the winding number leaves zero and closes when it returns.
            // Crossings at equal px may come in either order; that can split a span into two
            // touching parts, which build() joins again.
            if (before == 0 && winding != 0) {
                start = c.px;
            } else if (before != 0 && winding == 0) {
                const int64_t l = std::max<int64_t>(start, m_clip.left);
                const int64_t r = std::min<int64_t>(c.px, m_clip.right);
                // This bypasses addRect, so the column limits above and the row range must keep
                // the entry inside the clip, and this test keeps it from being empty.
                if (l < r)
                    m_rects.push_back({int(l), y, int(r), y + 1});
            }
        }
    }
}

void RegionBuilder::addEllipse(const RegionRect& box) {
    // Corners as large as the whole box meet in the middle and leave no straight sides. An
    // inverted box gives negative extents, which addRoundRect makes positive.
    addRoundRect(box, box.right - box.left, box.bottom - box.top);
}

void RegionBuilder::addRoundRect(const RegionRect& box, int cornerWidth, int cornerHeight) {
    const int64_t l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const int64_t t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    if (l == r || t == b)
        return;
    const int64_t cw = std::min<int64_t>(std::abs(int64_t(cornerWidth)), r - l);
    const int64_t ch = std::min<int64_t>(std::abs(int64_t(cornerHeight)), b - t);
    if (cw < 2 || ch < 2) {
        addRect(int(l), int(t), int(r), int(b));
        return;
    }
    const double rx = cw / 2.0, ry = ch / 2.0;
    // These are the heights of the corner ellipses' centres. Rows between them keep dy at 0 and
    // get the full width; rows outside narrow with their distance from the nearer centre.
    const double upper = double(t) + ry, lower = double(b) - ry;
    const int firstRow = int(std::max<int64_t>(t, m_clip.top));
    const int endRow = int(std::min<int64_t>(b, m_clip.bottom));
    for (int y = firstRow; y < endRow; ++y) {
        const double yc = y + 0.5;
        double dy = 0.0;
        if (yc < upper)
            dy = upper - yc;
        else if (yc > lower)
            dy = yc - lower;
        const double q = 1.0 - (dy / ry) * (dy / ry);
        if (q <= 0.0)
            continue;
        // Half the ellipse's width at this row, from the ellipse equation. In a 4 x 4 box, row 0
        // has dy 1.5, q 0.4375 and ex about 1.32, so edge is about 0.68, left is 1 and right is 3;
        // row 1 spans 0 to 4.
        const double ex = rx * std::sqrt(q);
        // The first pixel whose centre is inside the left edge; the right edge mirrors it so
        // that the shape is exactly symmetric.
        const double edge = double(l) + rx - ex;
        // The small tolerance stops rounding error in the square root from pushing an edge that
        // falls exactly on a pixel centre to the next pixel.
        const int64_t left = int64_t(std::ceil(edge - 0.5 - 1e-9));
        const int64_t right = l + r - left;
        if (left >= right)
            continue;
        addRect(clampToInt(double(left)), y, clampToInt(double(right)), y + 1);
    }
}

Region RegionBuilder::build() {
    Region out;
    if (m_rects.empty())
        return out;
    int top = INT_MAX, bottom = INT_MIN;
    for (const RegionRect& r : m_rects) {
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    // Positive, because each stored rectangle has at least one row.
    const int rows = bottom - top;
    BuildScratch& s = t_scratch;
    // Count the intervals of each row through a difference array over rows.
    s.counts.assign(size_t(rows) + 1, 0);
    for (const RegionRect& r : m_rects) {
        // The extra last slot takes the decrement of rectangles that end at bottom. Rectangles
        // over rows [0,2) and [1,3) give differences {1,1,-1,-1}, which the loop below sums to 1,
        // 2 and 1 intervals, with write positions 0, 1 and 3 and a total of 4.
        ++s.counts[size_t(r.top - top)];
        --s.counts[size_t(r.bottom - top)];
    }
    int running = 0;
    size_t total = 0;
    for (int y = 0; y < rows; ++y) {
        running += s.counts[size_t(y)];
        s.counts[size_t(y)] = int(total); // becomes the write position of row y
        total += size_t(running);
    }
    s.counts[size_t(rows)] = int(total);
    // The buffer only grows; entries past total are left over from earlier builds and are not
    // read.
    if (s.items.size() < total)
        s.items.resize(total);
    {
        // Write positions advance per row; the start offsets are recovered afterwards.
        std::vector<int>& pos = s.counts;
        RegionSpan* items = s.items.data();
        for (const RegionRect& r : m_rects) {
            const RegionSpan span{r.left, r.right};
            for (int y = r.top - top; y < r.bottom - top; ++y)
                items[pos[size_t(y)]++] = span;
        }
    }
    // After the fill, pos[y] is the end of row y, which is the start of row y + 1.
    out.m_top = top;
    out.m_rowStart.resize(size_t(rows) + 1);
    out.m_spans.reserve(total);
    out.m_rowStart[0] = 0;
    int begin = 0;
    for (int y = 0; y < rows; ++y) {
        // In the example above the fill has moved the positions to 1, 3 and 4, so the rows occupy
        // [0,1), [1,3) and [3,4). A row no rectangle covers has end equal to begin and adds no
        // span.
        const int end = s.counts[size_t(y)];
        mergeRow(s.items.data() + begin, s.items.data() + end, out.m_spans);
        out.m_rowStart[size_t(y) + 1] = int(out.m_spans.size());
        begin = end;
    }
    // The reservation counted intervals before merging, which can be far more than the spans the
    // region keeps.
    out.m_spans.shrink_to_fit();
    // The clip stays, so the builder can gather another union.
    m_rects.clear();
    out.trim();
    return out;
}

// ---- ComplexRegion ----

void ComplexRegion::clear() {
    m_rects.reset();
    m_capacity = 0;
    m_count = 0;
    // Inverted extremes let the first rectangle's coordinates replace them through plain min and
    // max.
    m_bounds = {INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
}

void ComplexRegion::addRect(int left, int top, int right, int bottom) {
    // After clear() both values are 0, so the first rectangle allocates a block and makes
    // hasBlock() true. The 501st moves the first 500 into a block of 1000.
    if (m_count == m_capacity) {
        const int grown = m_capacity + kGrowBy;
        std::unique_ptr<RegionRect[]> block(new RegionRect[size_t(grown)]);
        if (m_count > 0)
            std::memcpy(block.get(), m_rects.get(), sizeof(RegionRect) * size_t(m_count));
        m_rects = std::move(block);
        m_capacity = grown;
    }
    m_rects[size_t(m_count++)] = {left, top, right, bottom};
    m_bounds.left = std::min(m_bounds.left, left);
    m_bounds.top = std::min(m_bounds.top, top);
    m_bounds.right = std::max(m_bounds.right, right);
    m_bounds.bottom = std::max(m_bounds.bottom, bottom);
}

std::optional<Region> ComplexRegion::createRegion(const RegionRect& clip) const {
    // Without a block there is no region at all; rectangles that are all empty or outside clip
    // still yield a region, just an empty one.
    if (!hasBlock())
        return std::nullopt;
    RegionBuilder b(clip);
    for (const RegionRect& r : rects())
        b.addRect(r);
    return b.build();
}

// ---- free functions ----

Region createPolyRgn(std::span<const int> coords, const RegionRect& clip) {
    std::vector<QPoint> points;
    points.reserve(coords.size() / 2);
    // Comparing i + 1 with the size skips an unpaired last value: seven numbers give three points.
    for (size_t i = 0; i + 1 < coords.size(); i += 2)
        points.emplace_back(coords[i], coords[i + 1]);
    return Region::polygon(points, clip);
}

void copyThroughRegion(Bitmap& dst, const Bitmap& src, const Region& region) {
    const int w = std::min(dst.width(), src.width());
    const int h = std::min(dst.height(), src.height());
    // Rows are limited to those both bitmaps have, since a region's clip need not match either
    // bitmap.
    const int first = std::max(region.firstRow(), 0);
    const int end = std::min(region.firstRow() + region.rowCount(), h);
    for (int y = first; y < end; ++y) {
        std::span<const RegionSpan> spans = region.rowSpans(y);
        if (spans.empty())
            continue;
        uint32_t* d = dst.row(y);
        const uint32_t* s = src.row(y);
        for (const RegionSpan& span : spans) {
            // Spans are cut to the shared width for the same reason; one wholly outside ends with
            // l >= r and is skipped, which also keeps the byte count from going negative.
            const int l = std::max(span.left, 0);
            const int r = std::min(span.right, w);
            if (l < r)
                std::memcpy(d + l, s + l, sizeof(uint32_t) * size_t(r - l));
        }
    }
}

} // namespace draw

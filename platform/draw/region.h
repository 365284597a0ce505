#pragma once
// Clip regions for the transition effects: sets of pixels kept as sorted, disjoint spans per
// row. A region is always limited to a clip rectangle given when it is built (in practice the
// display), so shapes far larger than the frame cost no more than their visible part; since
// every set operation commutes with clipping to one rectangle, clipping early changes no
// result.
//
// Geometry follows the usual raster rules: a rectangle (left, top, right, bottom) covers the
// columns left..right-1 and rows top..bottom-1 (right and bottom exclusive); an empty or
// inverted rectangle covers nothing. Polygons, ellipses and rounded rectangles hold the
// pixels whose centres (x + 0.5, y + 0.5) lie inside the outline; polygons use the winding
// (non-zero) rule.
//
// Everything here is a plain value type without shared state; any thread may use its own
// objects.

#include "platform/draw/bitmap.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace draw {

// A rectangle in pixels, right and bottom exclusive.
struct RegionRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const RegionRect&, const RegionRect&) = default;
};

// The pixels left..right-1 of one row.
struct RegionSpan {
    int left = 0;
    int right = 0;
    friend bool operator==(const RegionSpan&, const RegionSpan&) = default;
};

// How two regions combine: union, intersection, exclusive or, and the first without the
// second.
enum class RegionOp { Or, And, Xor, Diff };

class Region {
public:
    // The empty region.
    Region() = default;

    bool isEmpty() const { return m_spans.empty(); }
    // The smallest rectangle holding every pixel; all zero for an empty region.
    RegionRect bounds() const;
    // Number of pixels.
    int64_t area() const;
    bool contains(int x, int y) const;
    // The spans of row y, left to right, disjoint and not touching; empty outside the region.
    std::span<const RegionSpan> rowSpans(int y) const;
    // Rows that may hold spans: firstRow() .. firstRow() + rowCount() - 1.
    int firstRow() const { return m_top; }
    int rowCount() const { return m_rowStart.empty() ? 0 : int(m_rowStart.size()) - 1; }

    static Region combine(const Region& a, const Region& b, RegionOp op);
    Region united(const Region& other) const { return combine(*this, other, RegionOp::Or); }
    Region intersected(const Region& other) const { return combine(*this, other, RegionOp::And); }
    Region xored(const Region& other) const { return combine(*this, other, RegionOp::Xor); }
    Region subtracted(const Region& other) const { return combine(*this, other, RegionOp::Diff); }

    // The shapes, each limited to clip.
    static Region rect(const RegionRect& r, const RegionRect& clip);
    // The ellipse inscribed in box.
    static Region ellipse(const RegionRect& box, const RegionRect& clip);
    // A rectangle whose corners are quarters of a cornerWidth x cornerHeight ellipse; corner
    // extents larger than the rectangle are cut to it, and below 2 give square corners. An
    // inverted box is turned the right way round first.
    static Region roundRect(const RegionRect& box, int cornerWidth, int cornerHeight,
                            const RegionRect& clip);
    // A closed polygon filled with the winding rule; fewer than three points enclose nothing.
    static Region polygon(std::span<const QPoint> points, const RegionRect& clip);

    // Same pixels. Regions are kept in one canonical form, so this is a plain comparison.
    friend bool operator==(const Region&, const Region&) = default;

private:
    friend class RegionBuilder;
    void trim();

    int m_top = 0;
    std::vector<int> m_rowStart; // rowCount() + 1 offsets into m_spans
    std::vector<RegionSpan> m_spans;
};

// Gathers any number of rectangles, spans and shapes and makes their union in one pass (a
// count per row, one fill, a sort and merge per row), instead of one union per shape.
class RegionBuilder {
public:
    explicit RegionBuilder(const RegionRect& clip);

    const RegionRect& clip() const { return m_clip; }
    // Empty and inverted rectangles add nothing.
    void addRect(int left, int top, int right, int bottom);
    void addRect(const RegionRect& r) { addRect(r.left, r.top, r.right, r.bottom); }
    void addSpan(int y, int left, int right) { addRect(left, y, right, y + 1); }
    void addRegion(const Region& region);
    void addPolygon(std::span<const QPoint> points);
    void addEllipse(const RegionRect& box);
    void addRoundRect(const RegionRect& box, int cornerWidth, int cornerHeight);

    bool isEmpty() const { return m_rects.empty(); }
    // The union of everything added; the builder is empty afterwards.
    Region build();

private:
    RegionRect m_clip;
    std::vector<RegionRect> m_rects; // already clipped, never empty
};

// Collects rectangles in blocks of kGrowBy and turns them into one region at the end. An
// object that has never been given a rectangle since it was cleared holds no block and yields
// no region at all (as opposed to an empty one). Rectangles are kept exactly as given, empty
// or inverted ones included (they cover nothing).
class ComplexRegion {
public:
    static constexpr int kGrowBy = 500;

    ComplexRegion() { clear(); }
    ComplexRegion(const ComplexRegion&) = delete;
    ComplexRegion& operator=(const ComplexRegion&) = delete;

    // Frees the block; bounds become (2147483647, 2147483647, -2147483647, -2147483647).
    void clear();
    void addRect(int left, int top, int right, int bottom);

    bool hasBlock() const { return m_rects != nullptr; }
    int count() const { return m_count; }
    int capacity() const { return m_capacity; }
    // The union of the coordinates of every rectangle added, as given (inverted ones too).
    const RegionRect& bounds() const { return m_bounds; }
    std::span<const RegionRect> rects() const { return {m_rects.get(), size_t(m_count)}; }

    // The region of all rectangles limited to clip, or none when no block exists.
    std::optional<Region> createRegion(const RegionRect& clip) const;

private:
    std::unique_ptr<RegionRect[]> m_rects;
    int m_capacity = 0;
    int m_count = 0;
    RegionRect m_bounds;
};

// A polygon region from x, y pairs (a trailing odd value is ignored), winding rule.
Region createPolyRgn(std::span<const int> coords, const RegionRect& clip);

// Copies the pixels of src that lie in region onto the same places of dst; everything else of
// dst stays. Pixels outside either bitmap are skipped. dst and src must be different bitmaps.
void copyThroughRegion(Bitmap& dst, const Bitmap& src, const Region& region);

} // namespace draw

#pragma once
// The transition numbers that code outside the table names, apart from the table so that
// plans and records can name them without the drawing headers.

namespace transitions {

// Entry 177 "None": the incoming picture at once, with no animation. Also what every number
// outside the table plays.
inline constexpr int kTransitionNone = 177;

} // namespace transitions

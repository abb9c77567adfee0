#pragma once

// A rectangle of a source picture laid onto a target picture at (left, top). Only the
// pixels that fall on the target are visited, whatever the fields hold.
struct PixelRect {
  long left = 0;
  long top = 0;
  int columns = 0;
  int rows = 0;
  int sourcePitch = 0;    // pixels from one row of the source to the next
  int targetColumns = 0;  // the target's visible picture
  int targetRows = 0;
  int targetPitch = 0;  // pixels from one row of the target to the next
};

// Calls visit(targetIndex, sourceIndex) for each of those pixels, row by row.
template <class Visit>
void forEachPixel(const PixelRect& rect, Visit visit) {
  for (int row = 0; row < rect.rows; ++row) {
    const long line = rect.top + row;
    if (line < 0 || line >= rect.targetRows) continue;
    for (int column = 0; column < rect.columns; ++column) {
      const long at = rect.left + column;
      if (at < 0 || at >= rect.targetColumns) continue;
      visit(line * rect.targetPitch + at, static_cast<long>(row) * rect.sourcePitch + column);
    }
  }
}

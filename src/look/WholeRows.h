#pragma once

class QListWidget;

// List boxes as the old platform drew them: only whole rows, the box's height
// shrunk to the largest whole number of rows that fits the height it was
// given, so that the last visible row is never cut in half.
namespace WholeRows {

// The height of one row in the list's font and style.
int rowHeight(QListWidget* list);

// Shrinks the list, keeping its top, to whole rows of the height it has now;
// every row then has the same height, and scrolling goes by whole rows.
void fit(QListWidget* list);

} // namespace WholeRows

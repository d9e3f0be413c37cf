#pragma once

#include <QList>

class QWidget;

namespace trovel {

// Moves the keyboard focus as Tab (next) or Shift+Tab would, but through regions one after the
// other: every control of the first region, in its own tab order, before any of the second, and
// back round to the first. A shell lists its screen first and its navigation after it, so Tab
// reaches a screen's own controls before the sidebar's. A region that holds an earlier one adds
// only its other controls. False when the focus is in no region.
bool focusNextInRegions(const QList<QWidget*>& regions, bool next);

}  // namespace trovel

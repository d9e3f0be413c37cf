#pragma once

#include "core/widgets/tappable_card.h"
#include "features/products/location_detail.h"

namespace trovel {

// One location of the administration list: the name with its code, the type's label (and
// " · Inactive"), an edit button and the active switch. An inactive row is dimmed. The switch
// shows the state last loaded until the list is read again.
class LocationRow : public TappableCard {
    Q_OBJECT
public:
    explicit LocationRow(const LocationDetail& location, QWidget* parent = nullptr);

Q_SIGNALS:
    void editRequested();
    void switchToggled();
};

}  // namespace trovel

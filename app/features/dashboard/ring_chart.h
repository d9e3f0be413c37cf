#pragma once

#include "features/dashboard/chart_math.h"

#include <QWidget>

#include <vector>

namespace trovel {

// A ring of sections sized by value, 2 pixels apart, each with its label in white bold. The
// labels are its accessible description.
class RingChart : public QWidget {
    Q_OBJECT
public:
    // thickness is the sections' radial size, hole the radius left empty in the middle.
    RingChart(int thickness, int hole, QWidget* parent = nullptr);

    void setSections(std::vector<RingSection> sections);
    const std::vector<RingSection>& sections() const { return m_sections; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<RingSection> m_sections;
    int m_thickness;
    int m_hole;
};

}  // namespace trovel

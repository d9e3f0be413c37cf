#pragma once

#include <optional>

class QWidget;

namespace trovel {

enum class WidthClass { mobile, tablet, desktop };

// Below 768 logical pixels mobile, from 1100 desktop, tablet between.
WidthClass widthClassOf(double width);

// The width classes of the window a widget sits in.
class ResponsiveContext {
public:
    explicit ResponsiveContext(const QWidget* widget);

    double screenWidth() const { return m_width; }
    bool isMobile() const { return widthClassOf(m_width) == WidthClass::mobile; }
    bool isTablet() const { return widthClassOf(m_width) == WidthClass::tablet; }
    bool isDesktop() const { return widthClassOf(m_width) == WidthClass::desktop; }

    // The tablet value on tablet widths when one is given, else the mobile value there.
    template <class T>
    T responsive(T desktop, T mobile, std::optional<T> tablet = std::nullopt) const
    {
        if (isDesktop())
            return desktop;
        if (isTablet() && tablet)
            return *tablet;
        return mobile;
    }

private:
    double m_width;
};

}  // namespace trovel

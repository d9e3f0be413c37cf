#pragma once

#include "core/ui/navigator.h"
#include "features/pos/product.h"
#include "features/procurement/product_picker_screen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace trovel {

class AppServices;

// A new line of a stock document: the product picker, then Form for the chosen product. None
// when either is left by back, or when screen has closed meanwhile.
template <class Form, class Line>
QCoro::Task<std::optional<Line>> pickNewLine(AppServices* services, QPointer<QWidget> screen)
{
    Navigator* navigator = Navigator::root();
    if (!navigator)
        co_return std::nullopt;
    const std::optional<Product> product = co_await navigator->pushFor<Product>(new ProductPickerScreen(*services));
    if (!product || !Navigator::stillOpen(screen))
        co_return std::nullopt;
    co_return co_await navigator->pushFor<Line>(new Form(*product, std::nullopt));
}

// An existing line changed in Form; none when the form is left by back.
template <class Form, class Line>
QCoro::Task<std::optional<Line>> changeLine(Line existing)
{
    Navigator* navigator = Navigator::root();
    if (!navigator)
        co_return std::nullopt;
    Product product = existing.product;
    co_return co_await navigator->pushFor<Line>(new Form(std::move(product), std::move(existing)));
}

}  // namespace trovel

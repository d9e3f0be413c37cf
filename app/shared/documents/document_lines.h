#pragma once

#include "core/ui/navigator.h"
#include "shared/catalogue/product.h"
#include "shared/catalogue/product_picker_screen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace trovel {

class AppServices;

// A new line of a stock document: the product picker, then Form for the chosen product. None
// when either is left by back, or when screen has closed meanwhile.
template <class Form, class Line>
QCoro::Task<std::optional<Line>> pickNewLine(AppServices* services, QPointer<QWidget> screen)
{
    const std::optional<Product> product =
        co_await Navigator::pushForFrom<Product>(screen.data(), new ProductPickerScreen(*services));
    if (!product)
        co_return std::nullopt;
    co_return co_await Navigator::pushForFrom<Line>(screen.data(), new Form(*product, std::nullopt));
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

// Adds a line picked for screen; true when one was added, the screen being still open.
template <class Form, class Line>
QCoro::Task<bool> appendNewLine(AppServices* services, QPointer<QWidget> screen, std::vector<Line>* lines)
{
    std::optional<Line> line = co_await pickNewLine<Form, Line>(services, screen);
    if (!line || !Navigator::stillOpen(screen))
        co_return false;
    lines->push_back(std::move(*line));
    co_return true;
}

// Changes the line at index in Form; true when it was changed, the screen being still open and
// the line still where it was.
template <class Form, class Line>
QCoro::Task<bool> replaceLine(QPointer<QWidget> screen, std::vector<Line>* lines, int index)
{
    if (index < 0 || index >= int(lines->size()))
        co_return false;
    const Line existing = (*lines)[std::size_t(index)];
    std::optional<Line> line = co_await changeLine<Form>(existing);
    if (!line || !Navigator::stillOpen(screen))
        co_return false;
    // A post that ran while the form was open may have cleared the document for the next one.
    if (index >= int(lines->size()) || !((*lines)[std::size_t(index)] == existing))
        co_return false;
    (*lines)[std::size_t(index)] = std::move(*line);
    co_return true;
}

}  // namespace trovel

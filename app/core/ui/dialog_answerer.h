#pragma once

#include <QString>

#include <functional>

class QDialog;

namespace trovel {

// The seam through which tests answer dialogs in place of a person: each dialog that
// showDialog opens takes the next queued answer, which runs once the dialog is up.
class DialogAnswerer {
public:
    using Answer = std::function<void(QDialog&)>;

    static void answerNext(Answer answer);
    // Answers the next dialog by clicking its button with this text.
    static void clickNext(QString buttonText);
    static int pendingAnswers();
    static void clear();

    // Called by showDialog for every dialog it opened.
    static void offer(QDialog& dialog);
};

// Clicks the dialog's button that shows text; false when it has none.
bool clickButton(QDialog& dialog, const QString& text);

}  // namespace trovel

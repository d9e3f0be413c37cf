#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace trovel {

// A file the person picked: its name (without folders) and its bytes.
struct PickedFile {
    QString name;
    QByteArray bytes;
};

// The platform's file picker for one image. Answers none when the person cancels; a file that
// cannot be read fails the task.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<std::optional<PickedFile>> pickImage(QWidget* parent) = 0;

    // The picker screens use: the one set for the process, else the desktop's file dialog.
    static ImagePicker& current();
    // Tests put a picker of their own in place; nullptr restores the desktop's.
    static void setCurrent(ImagePicker* picker);
};

}  // namespace trovel

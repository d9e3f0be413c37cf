/*
 * Lets the person pick one image in a file dialog shown without blocking, then reads the chosen
 * file whole into memory. The process-wide accessor hands out one shared dialog picker, built on
 * first use, unless a replacement has been set.
 */
#include "core/platform/image_picker.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <stdexcept>

namespace trovel {

namespace {

// A file dialog opened without a nested event loop.
class DesktopImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickImage(QWidget* parent) override
    {
        // Turns null if the dialog is destroyed, for instance along with its parent, while the
        // coroutine waits for it to finish.
        QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose an image"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilters({QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.PNG *.JPG *.JPEG *.WEBP)"),
                                QStringLiteral("All files (*)")});
        dialog->open();
        const int code = co_await qCoro(dialog.data(), &QFileDialog::finished);
        // The null test comes first, because the selection can only be read from a dialog that
        // still exists.
        if (!dialog || code != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            co_return std::nullopt;
        const QString path = dialog->selectedFiles().constFirst();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        co_return PickedFile{QFileInfo(path).fileName(), file.readAll()};
    }
};

// Not owned: whoever sets it keeps the picker alive until another one or null takes its place.
ImagePicker* overridePicker = nullptr;

}  // namespace

ImagePicker& ImagePicker::current()
{
    static DesktopImagePicker desktop;
    return overridePicker ? *overridePicker : desktop;
}

void ImagePicker::setCurrent(ImagePicker* picker)
{
    overridePicker = picker;
}

}  // namespace trovel

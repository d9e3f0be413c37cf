// The yardstick for start-up: a bare Qt Widgets window with a line edit and a button, the
// size of Trovel's window.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QPushButton(QStringLiteral("Sign In"), &window));
    window.resize(1280, 720);
    window.show();
    return application.exec();
}

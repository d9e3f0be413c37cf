#pragma once

#include <QLabel>
#include <QString>
#include <QTest>
#include <QWidget>

namespace trovel::test {

// The widget under parent with the object name key. A test that names one which is not there
// stops at once, rather than failing later on a null pointer.
template <class T = QWidget>
T* child(QWidget* parent, const QString& key)
{
    T* found = parent->findChild<T*>(key);
    if (!found)
        qFatal("no child %s", qPrintable(key));
    return found;
}

inline void click(QWidget* parent, const QString& key)
{
    QTest::mouseClick(child(parent, key), Qt::LeftButton);
}

// The text of the label named key.
inline QString text(QWidget* parent, const QString& key)
{
    return child<QLabel>(parent, key)->text();
}

}  // namespace trovel::test
